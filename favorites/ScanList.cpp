#include "favorites/ScanList.h"

#include "favorites/ListOrder.h"


namespace favorites {

void ScanList::Clear()
{
    m_entries.clear();
    m_sorted = true;
}

const ScanEntry& ScanList::At(std::size_t index) const
{
    if (!m_sorted)
        Sort();
    return m_entries.at(index);
}

void ScanList::Add(ScanEntry entry)
{
    m_entries.push_back(std::move(entry));
    m_sorted = m_order == Order::AsAdded;
}

void ScanList::Sort() const
{
    m_rootCollation = SortInListOrder(m_entries);
    m_sorted = true;
}

} // namespace favorites
