// FindFirstFileA/FindNextFileA on Linux: the entries of one folder as readdir
// gives them, each with the type that the folder itself records for it.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace dirlist {

// The type that the folder records for an entry. A symbolic link, and an entry
// of a file system that records no types, is Unknown: only its path tells.
enum class Kind { Folder, RegularFile, Special, Unknown };

struct Entry {
    std::string_view name; // valid until the next call of Next
    Kind kind;
};

class Listing {
public:
    // Opens the folder at `path` (file-system bytes); ok() is false when it
    // cannot be listed.
    explicit Listing(const std::string& path);
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    bool ok() const { return m_dir != nullptr; }
    // The identity of the listed folder (valid when ok()).
    dev_t device() const { return m_device; }
    ino_t inode() const { return m_inode; }
    // The open folder, for opening its entries by name (valid when ok()).
    int fd() const { return ::dirfd(m_dir); }

    // The next entry, "." and ".." included; false at the end.
    bool Next(Entry& entry);

private:
    DIR* m_dir = nullptr;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace dirlist
