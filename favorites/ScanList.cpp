#include "favorites/ScanList.h"

namespace favorites {

void ScanList::Clear()
{
    m_entries.clear();
    m_order.Clear();
}

std::size_t ScanList::Count() const
{
    return m_entries.size();
}

const ScanEntry& ScanList::At(std::size_t index) const
{
    const std::vector<std::uint32_t>& order =
        m_order.Order([this](std::uint32_t n) -> std::string_view { return m_entries[n].text; });
    return m_entries.at(order.at(index));
}

void ScanList::Add(ScanEntry entry)
{
    m_entries.push_back(std::move(entry));
    try {
        m_order.Add(m_entries.back().text);
    } catch (...) {
        m_entries.pop_back();
        throw;
    }
}

} // namespace favorites
