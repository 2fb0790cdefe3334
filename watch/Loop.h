// The watch itself: the pages made once, then made again whenever the
// kernel reports a change of the source and the burst of changes has
// settled, until SIGINT or SIGTERM. SIGHUP makes them again at once. A
// change of the settings file ends the loop, so that its caller reads the
// settings again and watches what they name.
#pragma once

#include "watch/Settle.h"

#include <chrono>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace watch {

class BlockedSignals;
class Watcher;

// What the loop asks of the program that runs it.
class Refresher {
public:
    virtual ~Refresher() = default;
    // Re-reads the source and writes the pages. `changed`: the paths the
    // kernel reported since the last time (empty the first time, and when
    // everything is to be read anew).
    virtual void Refresh(const std::set<std::string>& changed) = 0;
    // The source `source` is missing; it is waited for.
    virtual void Waiting(const std::string& source) = 0;
    // Folders that could not be watched for the kernel's limit are looked at
    // every `every` instead.
    virtual void LimitReached(std::size_t watched, std::size_t unwatched, std::chrono::seconds every) = 0;
};

struct Timing {
    Clock::duration quiet = std::chrono::milliseconds(150);  // settled after this long without a change
    Clock::duration longest = std::chrono::seconds(2);       // at most this long after the first change
    Clock::duration rescan = std::chrono::seconds(30);       // what could not be watched is looked at this often
};

enum class Ended {
    Stopped,         // SIGINT or SIGTERM
    SettingsChanged, // the settings file changed (and has settled)
};

// Runs the watch of the source that `watchers` look at (one for each of
// its targets) until a signal of `signals` stops it or `settings` (when
// given: the settings file's watcher) reports a change.
Ended Loop(const std::vector<Watcher*>& watchers, Watcher* settings, BlockedSignals& signals, Refresher& refresher,
           const Timing& timing);

} // namespace watch
