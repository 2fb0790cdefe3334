#include "platform/DirectoryListing.h"

#include <sys/stat.h>

namespace dirlist {
namespace {

Kind KindOf(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::RegularFile;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        return Kind::Special;
    default: // DT_LNK, DT_UNKNOWN
        return Kind::Unknown;
    }
}

} // namespace

Listing::Listing(const std::string& path)
{
    m_dir = ::opendir(path.c_str());
    if (!m_dir)
        return;
    struct stat st {};
    if (::fstat(::dirfd(m_dir), &st) != 0) {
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

bool Listing::Next(Entry& entry)
{
    if (!m_dir)
        return false;
    const struct dirent* d = ::readdir(m_dir);
    if (!d)
        return false;
    entry.name = d->d_name;
    entry.kind = KindOf(d->d_type);
    return true;
}

} // namespace dirlist
