/*
 * Turns three signals into numbers read from a descriptor, and restores the caller's signal mask
 * at the end.
 */
#include "watch/Signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace watch {
namespace {

sigset_t WatchSignals()
{
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGINT);
    ::sigaddset(&set, SIGTERM);
    ::sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

BlockedSignals::BlockedSignals()
{
    // Blocking comes before the descriptor is made: a signal that arrives between the two calls
    // stays pending and can still be read.
    const sigset_t set = WatchSignals();
    ::sigprocmask(SIG_BLOCK, &set, &m_previous);
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without the descriptor the signals would never be seen: they keep
    // their usual effect then.
    if (m_fd < 0)
        ::sigprocmask(SIG_SETMASK, &m_previous, nullptr);
}

BlockedSignals::~BlockedSignals()
{
    if (m_fd >= 0)
        ::close(m_fd);
    ::sigprocmask(SIG_SETMASK, &m_previous, nullptr);
}

int BlockedSignals::Take()
{
    signalfd_siginfo info {};
    for (;;) {
        const ssize_t n = ::read(m_fd, &info, sizeof info);
        if (n == static_cast<ssize_t>(sizeof info))
            return static_cast<int>(info.ssi_signo);
        if (n < 0 && errno == EINTR)
            continue;
        // The descriptor does not block, so an empty queue ends here with 0.
        return 0;
    }
}

// Only looks: the signal stays pending for Take, whose read consumes it.
bool StopPending()
{
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return false;
    return ::sigismember(&pending, SIGINT) == 1 || ::sigismember(&pending, SIGTERM) == 1;
}

} // namespace watch
