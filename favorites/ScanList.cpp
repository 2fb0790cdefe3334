/*
 * Add only marks the order stale; the next sorted At rebuilds it, so a run of additions costs one
 * sort.
 */
#include "favorites/ScanList.h"

#include "favorites/ListOrder.h"


namespace favorites {

void ScanList::Clear()
{
    m_entries.clear();
    m_positions.clear();
    m_sorted = true;
}

const ScanEntry& ScanList::At(std::size_t index) const
{
    if (m_order == Order::AsAdded)
        return m_entries.at(index);
    if (!m_sorted)
        Sort();
    return m_entries[m_positions.at(index)];
}

void ScanList::Add(ScanEntry entry)
{
    m_entries.push_back(std::move(entry));
    m_sorted = false;
}

void ScanList::Sort() const
{
    m_rootCollation = ListOrder(m_entries, m_positions);
    // Set last, so that if ListOrder throws, the next look sorts again.
    m_sorted = true;
}

} // namespace favorites
