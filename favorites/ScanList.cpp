#include "favorites/ScanList.h"

#include "favorites/ListOrder.h"

#include <algorithm>
#include <numeric>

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
    ListOrder order;
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const ScanEntry& entry : m_entries)
        keys.push_back(order.Key(entry.text));
    std::vector<std::size_t> positions(m_entries.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Equal texts keep the order in which they came.
    std::stable_sort(positions.begin(), positions.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<ScanEntry> sorted;
    sorted.reserve(m_entries.size());
    for (const std::size_t position : positions)
        sorted.push_back(std::move(m_entries[position]));
    m_entries = std::move(sorted);
    m_rootCollation = order.usesRootCollation();
    m_sorted = true;
}

} // namespace favorites
