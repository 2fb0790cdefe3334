// The private copy of a places database: a folder of its own below the
// temporary folder (TMPDIR, else /tmp), named zelk-places-PID-XXXXXX after
// the process that owns it, holding the database, its log and what SQLite
// makes beside them. It is removed when the read ends, when the process is
// ended by SIGTERM, SIGINT or SIGHUP (see cleanup::PrepareSignals), and,
// when the process was killed outright, by the next run that makes a copy.
#pragma once

#include <string>
#include <string_view>

namespace bookmarks {

// The temporary folder: TMPDIR when set, else /tmp. Read on each use, so a
// caller that points TMPDIR elsewhere is followed from then on.
std::string TemporaryFolder();

class PlacesCopy {
public:
    // Removes the copies that runs killed outright left in the temporary
    // folder, then makes the folder; on a failure path() is empty and
    // error() the errno.
    PlacesCopy();
    ~PlacesCopy();
    PlacesCopy(const PlacesCopy&) = delete;
    PlacesCopy& operator=(const PlacesCopy&) = delete;

    const std::string& path() const { return m_path; }
    int error() const { return m_errno; }

    // Writes `bytes` as the file `name` (places.sqlite or places.sqlite-wal);
    // the errno of a failure, or 0.
    int Write(const std::string& name, std::string_view bytes);

private:
    std::string m_path;
    int m_lock = -1;  // the folder, locked while the copy is in use
    int m_place = -1; // where the signal handler knows it
    int m_errno = 0;
};

// Removes from `folder` the copies of processes that are gone: folders named
// as above, owned by this user, whose process no longer runs and which no
// process holds locked. Another live run's copy is never touched.
void RemoveLeftoverCopies(const std::string& folder);

} // namespace bookmarks
