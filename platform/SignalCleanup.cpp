/*
 * Removes registered folders when a signal ends the process. Register copies a path into a free
 * slot of a fixed table, and OnSignal walks that table, clears the slots marked kReady and raises
 * the signal again. A slot goes from kFree through kTaken to kReady, and Unregister frees it.
 */
#include "platform/SignalCleanup.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace cleanup {
namespace {

// Fixed places, so that the handler reads them without locks or memory of
// the heap: a place is written while it is free, then marked ready.
constexpr int kPlaces = 16;
constexpr std::size_t kPathBytes = 4096;

enum State : int { kFree, kTaken, kReady };

struct Place {
    std::atomic<int> state{kFree};
    char folder[kPathBytes];
    const char* const* names = nullptr;
};

Place g_places[kPlaces];

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signal)
{
    const int saved = errno;
    for (Place& place : g_places)
        if (place.state.load() == kReady)
            RemoveFolder(place.folder, place.names);
    // Ended by the same signal, as without the handler.
    std::signal(signal, SIG_DFL);
    // A signal is blocked while its own handler runs, so without this raise would leave it pending
    // instead of ending the process here.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    errno = saved;
}

} // namespace

void PrepareSignals()
{
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : kSignals) {
        struct sigaction was {};
        if (sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN)
            continue;
        struct sigaction handler {};
        handler.sa_handler = OnSignal;
        sigemptyset(&handler.sa_mask);
        // Blocking all three keeps a second signal from interrupting the removal.
        for (const int other : kSignals)
            sigaddset(&handler.sa_mask, other);
        handler.sa_flags = SA_RESTART;
        sigaction(signal, &handler, nullptr);
    }
}

int Register(const std::string& folder, const char* const* names)
{
    if (folder.size() >= kPathBytes)
        return -1;
    for (int i = 0; i < kPlaces; ++i) {
        // The exchange lets one caller win a free slot, and the handler skips kTaken, so it cannot
        // read a half-copied path.
        int expected = kFree;
        if (!g_places[i].state.compare_exchange_strong(expected, kTaken))
            continue;
        std::memcpy(g_places[i].folder, folder.c_str(), folder.size() + 1);
        g_places[i].names = names;
        g_places[i].state.store(kReady);
        return i;
    }
    return -1;
}

void Unregister(int place)
{
    if (place >= 0 && place < kPlaces)
        g_places[place].state.store(kFree);
}

void RemoveFolder(const char* folder, const char* const* names)
{
    const std::size_t length = std::strlen(folder);
    char file[kPathBytes + 256];
    for (const char* const* name = names; *name; ++name) {
        const std::size_t more = std::strlen(*name);
        // The slash and final null must fit too: a 4095-byte folder and a 255-byte name fill the
        // 4352 bytes exactly. A longer name is skipped.
        if (length + 1 + more >= sizeof file)
            continue;
        std::memcpy(file, folder, length);
        file[length] = '/';
        std::memcpy(file + length + 1, *name, more + 1);
        ::unlink(file);
    }
    ::rmdir(folder);
}

} // namespace cleanup
