#include "watch/Loop.h"

#include "watch/Signals.h"
#include "watch/Watcher.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace watch {
namespace {

// The first of the watchers whose source is missing now; null when none.
const Watcher* FirstMissing(const std::vector<Watcher*>& watchers)
{
    const auto it = std::find_if(watchers.begin(), watchers.end(), [](const Watcher* w) { return w->Missing(); });
    return it == watchers.end() ? nullptr : *it;
}

// Tells the refresher once when a source goes missing and once when more
// folders than before could not be watched.
class Telling {
public:
    Telling(const std::vector<Watcher*>& watchers, Refresher& refresher, const Timing& timing)
        : m_watchers(watchers), m_refresher(refresher), m_timing(timing)
    {
    }

    // The pages made again, or the wait for a missing source told.
    void Refresh(const std::set<std::string>& changed)
    {
        Limits();
        if (const Watcher* missing = FirstMissing(m_watchers)) {
            if (!m_missing)
                m_refresher.Waiting(missing->target().source);
            m_missing = true;
            return;
        }
        m_missing = false;
        m_refresher.Refresh(changed);
    }

    void Limits()
    {
        std::size_t watched = 0;
        std::size_t unwatched = 0;
        for (const Watcher* watcher : m_watchers) {
            watched += watcher->watched();
            unwatched += watcher->unwatched();
        }
        if (unwatched > m_unwatched)
            m_refresher.LimitReached(watched, unwatched,
                                     std::chrono::duration_cast<std::chrono::seconds>(m_timing.rescan));
        m_unwatched = unwatched;
    }

private:
    const std::vector<Watcher*>& m_watchers;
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

Ended Loop(const std::vector<Watcher*>& watchers, Watcher* settings, BlockedSignals& signals, Refresher& refresher,
           const Timing& timing)
{
    Settle settle(timing.quiet, timing.longest);
    // The settings file is written as a whole too, maybe in steps: it is
    // read again once it has settled.
    Settle settingsSettle(timing.quiet, timing.longest);
    Telling telling(watchers, refresher, timing);
    telling.Refresh({});
    Clock::time_point nextRescan = Clock::now() + timing.rescan;
    // The signals, the settings file, then each watcher.
    std::vector<pollfd> fds(2 + watchers.size());
    for (;;) {
        // What could not be watched is looked at now and then; so is a
        // source waited for, whose folder may come back without a word from
        // the kernel (a share mounted again).
        const bool rescanning = std::any_of(watchers.begin(), watchers.end(), [](const Watcher* w) {
            return w->unwatched() > 0 || w->Missing() || w->fd() < 0;
        });
        Clock::time_point wake = Clock::time_point::max();
        if (const std::optional<Clock::time_point> due = settle.Due())
            wake = *due;
        if (const std::optional<Clock::time_point> due = settingsSettle.Due())
            wake = std::min(wake, *due);
        if (rescanning)
            wake = std::min(wake, nextRescan);
        fds[0] = {signals.fd(), POLLIN, 0};
        fds[1] = {settings ? settings->fd() : -1, POLLIN, 0};
        for (std::size_t i = 0; i < watchers.size(); ++i)
            fds[2 + i] = {watchers[i]->fd(), POLLIN, 0};
        const int timeout = wake == Clock::time_point::max() ? -1 : Milliseconds(wake - Clock::now());
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return Ended::Stopped;
        if (fds[0].revents & POLLIN) {
            const int signal = signals.Take();
            if (signal == SIGINT || signal == SIGTERM)
                return Ended::Stopped;
            if (signal == SIGHUP) {
                for (Watcher* watcher : watchers)
                    watcher->Reset();
                settle.Take();
                telling.Refresh({});
                continue;
            }
        }
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < watchers.size(); ++i)
            if (fds[2 + i].revents & POLLIN)
                for (const std::string& path : watchers[i]->Read())
                    settle.Changed(now, path);
        if (fds[1].revents & POLLIN)
            for (const std::string& path : settings->Read())
                settingsSettle.Changed(now, path);
        if (settingsSettle.Settled(Clock::now()))
            return Ended::SettingsChanged;
        if (rescanning && now >= nextRescan) {
            for (Watcher* watcher : watchers)
                for (const std::string& path : watcher->Rescan())
                    settle.Changed(now, path);
            nextRescan = now + timing.rescan;
        }
        if (settle.Settled(Clock::now()))
            telling.Refresh(settle.Take());
    }
}

} // namespace watch
