/*
 * Collects changed paths and derives one deadline from the first and the last change; it stays due
 * until Take clears the burst.
 */
#include "watch/Settle.h"

#include <algorithm>

namespace watch {

void Settle::Changed(Clock::time_point now, const std::string& path)
{
    if (!m_first)
        m_first = now;
    m_last = now;
    m_paths.insert(path);
}

std::optional<Clock::time_point> Settle::Due() const
{
    if (!m_first)
        return std::nullopt;
    // With 150 ms quiet and 2 s longest, changes at 0 and 1.9 s settle at 2 s, not 2.05.
    return std::min(m_last + m_quiet, *m_first + m_longest);
}

bool Settle::Settled(Clock::time_point now) const
{
    const std::optional<Clock::time_point> due = Due();
    return due && now >= *due;
}

std::set<std::string> Settle::Take()
{
    m_first.reset();
    std::set<std::string> paths;
    paths.swap(m_paths);
    return paths;
}

} // namespace watch
