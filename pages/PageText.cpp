#include "pages/PageText.h"

namespace pages {
namespace {

constexpr std::size_t kPartBytes = 1 << 20;

} // namespace

PageText& PageText::operator+=(std::string_view text)
{
    if (m_parts.empty() || m_parts.back().size() >= kPartBytes)
        m_parts.emplace_back();
    m_parts.back() += text;
    return *this;
}

atomicfile::Pieces PageText::Pieces() const
{
    return atomicfile::Pieces(m_parts.begin(), m_parts.end());
}

} // namespace pages
