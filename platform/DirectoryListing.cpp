#include "platform/DirectoryListing.h"

#include <sys/stat.h>

#include <cerrno>

namespace dirlist {

Listing::Listing(const std::string& path)
{
    m_dir = ::opendir(path.c_str());
    if (!m_dir) {
        m_error = errno;
        return;
    }
    struct stat st {};
    if (::fstat(::dirfd(m_dir), &st) != 0) {
        m_error = errno;
        ::closedir(m_dir);
        m_dir = nullptr;
        return;
    }
    m_device = st.st_dev;
    m_inode = st.st_ino;
}

Listing::~Listing()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool Listing::Next(std::string_view& name)
{
    if (!m_dir || m_error)
        return false;
    // readdir gives NULL both at the end and on failure; only errno tells them apart.
    errno = 0;
    const struct dirent* d = ::readdir(m_dir);
    if (!d) {
        m_error = errno;
        return false;
    }
    name = d->d_name;
    m_type = d->d_type;
    return true;
}

} // namespace dirlist
