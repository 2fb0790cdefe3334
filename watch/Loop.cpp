#include "watch/Loop.h"

#include "watch/Signals.h"
#include "watch/Watcher.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace watch {
namespace {

// Tells the refresher once when the source goes missing and once when more
// folders than before could not be watched.
class Telling {
public:
    Telling(Watcher& watcher, Refresher& refresher, const Timing& timing)
        : m_watcher(watcher), m_refresher(refresher), m_timing(timing)
    {
    }

    // The pages made again, or the wait for a missing source told.
    void Refresh(const std::set<std::string>& changed)
    {
        Limits();
        if (m_watcher.Missing()) {
            if (!m_missing)
                m_refresher.Waiting();
            m_missing = true;
            return;
        }
        m_missing = false;
        m_refresher.Refresh(changed);
    }

    void Limits()
    {
        if (m_watcher.unwatched() > m_unwatched)
            m_refresher.LimitReached(m_watcher.watched(), m_watcher.unwatched(),
                                     std::chrono::duration_cast<std::chrono::seconds>(m_timing.rescan));
        m_unwatched = m_watcher.unwatched();
    }

private:
    Watcher& m_watcher;
    Refresher& m_refresher;
    const Timing& m_timing;
    bool m_missing = false;
    std::size_t m_unwatched = 0;
};

int Milliseconds(Clock::duration d)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 24 * 3600 * 1000));
}

} // namespace

Ended Loop(Watcher& watcher, Watcher* settings, BlockedSignals& signals, Refresher& refresher, const Timing& timing)
{
    Settle settle(timing.quiet, timing.longest);
    // The settings file is written as a whole too, maybe in steps: it is
    // read again once it has settled.
    Settle settingsSettle(timing.quiet, timing.longest);
    Telling telling(watcher, refresher, timing);
    telling.Refresh({});
    Clock::time_point nextRescan = Clock::now() + timing.rescan;
    for (;;) {
        // What could not be watched is looked at now and then; so is a
        // source waited for, whose folder may come back without a word from
        // the kernel (a share mounted again).
        const bool rescanning = watcher.unwatched() > 0 || watcher.Missing() || watcher.fd() < 0;
        Clock::time_point wake = Clock::time_point::max();
        if (const std::optional<Clock::time_point> due = settle.Due())
            wake = *due;
        if (const std::optional<Clock::time_point> due = settingsSettle.Due())
            wake = std::min(wake, *due);
        if (rescanning)
            wake = std::min(wake, nextRescan);
        pollfd fds[3] = {{signals.fd(), POLLIN, 0}, {watcher.fd(), POLLIN, 0}, {settings ? settings->fd() : -1, POLLIN, 0}};
        const int timeout = wake == Clock::time_point::max() ? -1 : Milliseconds(wake - Clock::now());
        if (::poll(fds, 3, timeout) < 0 && errno != EINTR)
            return Ended::Stopped;
        if (fds[0].revents & POLLIN) {
            const int signal = signals.Take();
            if (signal == SIGINT || signal == SIGTERM)
                return Ended::Stopped;
            if (signal == SIGHUP) {
                watcher.Reset();
                settle.Take();
                telling.Refresh({});
                continue;
            }
        }
        const Clock::time_point now = Clock::now();
        if (fds[1].revents & POLLIN)
            for (const std::string& path : watcher.Read())
                settle.Changed(now, path);
        if (fds[2].revents & POLLIN)
            for (const std::string& path : settings->Read())
                settingsSettle.Changed(now, path);
        if (settingsSettle.Settled(Clock::now()))
            return Ended::SettingsChanged;
        if (rescanning && now >= nextRescan) {
            for (const std::string& path : watcher.Rescan())
                settle.Changed(now, path);
            nextRescan = now + timing.rescan;
        }
        if (settle.Settled(Clock::now()))
            telling.Refresh(settle.Take());
    }
}

} // namespace watch
