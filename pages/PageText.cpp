#include "pages/PageText.h"

#include <algorithm>

namespace pages {
namespace {

constexpr std::size_t kPartBytes = 1 << 20;

} // namespace

PageText& PageText::operator+=(std::string_view text)
{
    // Each part is made at its full size once: text that does not fit in
    // the last part starts the next.
    if (m_parts.empty() || m_parts.back().size() + text.size() > kPartBytes) {
        m_parts.emplace_back();
        m_parts.back().reserve(std::max(kPartBytes, text.size()));
    }
    m_parts.back() += text;
    return *this;
}

atomicfile::Pieces PageText::Pieces() const
{
    return atomicfile::Pieces(m_parts.begin(), m_parts.end());
}

} // namespace pages
