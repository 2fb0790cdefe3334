// The signals that end or nudge a watch, taken as data rather than by
// handlers: SIGINT, SIGTERM and SIGHUP are blocked for as long as this object
// lives and read from a descriptor polled beside the kernel's reports. A
// blocked signal stays pending, so a run can ask between its entries whether
// it should stop.
#pragma once

#include <signal.h>

namespace watch {

class BlockedSignals {
public:
    BlockedSignals();
    ~BlockedSignals();
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;

    // The descriptor to poll.
    int fd() const { return m_fd; }
    // Takes one signal that arrived: its number, or 0 when none is there.
    int Take();

private:
    sigset_t m_previous;
    int m_fd = -1;
};

// Whether SIGINT or SIGTERM is pending (blocked and not yet taken).
bool StopPending();

} // namespace watch
