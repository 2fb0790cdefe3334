// FindFirstFileA/FindNextFileA on Linux: the names in one folder as readdir
// gives them, with what went wrong when the folder cannot be listed whole.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace dirlist {

class Listing {
public:
    // Opens the folder at `path` (file-system bytes). When it cannot be
    // opened, error() tells why and Next gives nothing.
    explicit Listing(const std::string& path);
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    // The identity of the listed folder (known when it could be opened).
    dev_t device() const { return m_device; }
    ino_t inode() const { return m_inode; }
    // The open folder, for asking about its entries by name; -1 when it
    // could not be opened.
    int fd() const { return m_dir ? ::dirfd(m_dir) : -1; }

    // The next name, "." and ".." included (NUL-terminated, valid until the
    // next call); false at the end of the listing and when the listing fails.
    bool Next(std::string_view& name);
    // Whether the listing reports the last name as a regular file (a
    // symbolic link is not one); false also where the file system does not say.
    bool regularFile() const { return m_type == DT_REG; }
    // Whether the listing reports the last name as a symbolic link; false
    // also where the file system does not say (see typeKnown).
    bool symbolicLink() const { return m_type == DT_LNK; }
    // Whether the file system said what the last name is.
    bool typeKnown() const { return m_type != DT_UNKNOWN; }

    // 0, or the errno of the failed open or of the read that ended the listing.
    int error() const { return m_error; }

private:
    DIR* m_dir = nullptr;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    int m_error = 0;
    unsigned char m_type = DT_UNKNOWN;
};

} // namespace dirlist
