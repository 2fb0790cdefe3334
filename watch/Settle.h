// When a burst of changes has settled: a change starts a wait that each
// further change prolongs until the source has been quiet for a while, but
// never beyond a longest wait from the first change, so that a source that
// never stops changing is still rewritten now and then. The clock is given
// in, so that the rule is plain arithmetic.
#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>

namespace watch {

using Clock = std::chrono::steady_clock;

class Settle {
public:
    Settle(Clock::duration quiet, Clock::duration longest) : m_quiet(quiet), m_longest(longest) {}

    // A change of `path` (what the kernel named) at `now`.
    void Changed(Clock::time_point now, const std::string& path);
    // When the changes so far are settled; none while nothing changed.
    std::optional<Clock::time_point> Due() const;
    // Whether changes are waiting and settled at `now`.
    bool Settled(Clock::time_point now) const;
    // The paths that changed since the last Take, each once; the wait ends.
    std::set<std::string> Take();

private:
    Clock::duration m_quiet;
    Clock::duration m_longest;
    std::optional<Clock::time_point> m_first;
    Clock::time_point m_last;
    std::set<std::string> m_paths;
};

} // namespace watch
