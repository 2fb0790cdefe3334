// What a process removes when it is ended by a signal it can catch, and how
// its writes fail past a file-size limit. Both programs prepare this once at
// start-up.
#pragma once

#include <string>

namespace cleanup {

// Ignores SIGXFSZ, so that a write past the file-size limit (ulimit -f)
// fails with EFBIG and is told as any failed write, instead of ending the
// process. Installs a handler for SIGTERM, SIGINT and SIGHUP (those not
// ignored already, as under nohup) that removes every registered folder,
// then ends the process by the same signal, as it would have ended.
void PrepareSignals();

// A registered folder and the files in it, as the handler knows them.
// `names` is a null-terminated list of file names of static storage. A
// folder that cannot be registered (more at once than there are places) is
// not removed by a signal; the next run removes it as a leftover.
// Gives the place to unregister, or -1.
int Register(const std::string& folder, const char* const* names);

// Forgets a registered folder before its owner removes it itself.
void Unregister(int place);

// Removes `names` in `folder`, then the folder: async-signal-safe.
void RemoveFolder(const char* folder, const char* const* names);

} // namespace cleanup
