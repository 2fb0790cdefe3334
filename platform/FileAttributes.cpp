#include "platform/FileAttributes.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace fileattr {
namespace {

constexpr unsigned long kMsdosMagic = 0x4d44;
constexpr unsigned long kNtfs3Magic = 0x7366746e; // the kernel's ntfs3 driver
constexpr unsigned long kNtfsMagic = 0x5346544e;  // the older kernel driver
constexpr unsigned long kFuseMagic = 0x65735546;  // ntfs-3g runs through FUSE

constexpr std::uint32_t kDosBits = kReadOnly | kHidden | kSystem | kArchive;

std::atomic<AttributeReader> g_reader{nullptr};

// An extended attribute holding a number of up to four bytes.
std::optional<std::uint32_t> ReadNumber(const std::string& path, const char* name, bool bigEndian)
{
    unsigned char buf[8] = {};
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    if (n <= 0 || n > 4)
        return std::nullopt;
    std::uint32_t value = 0;
    if (bigEndian) {
        for (ssize_t i = 0; i < n; ++i)
            value = (value << 8) | buf[i];
    } else {
        std::memcpy(&value, buf, static_cast<std::size_t>(n));
    }
    return value;
}

// Samba's attribute: a text "0x" followed by hexadecimal digits.
std::optional<std::uint32_t> ReadSamba(const std::string& path)
{
    char buf[256] = {};
    const ssize_t n = ::getxattr(path.c_str(), "user.DOSATTRIB", buf, sizeof buf - 1);
    const std::string_view text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (ec != std::errc() || end == text.data() + 2)
        return std::nullopt;
    return value;
}

// The NTFS drivers keep the attributes in "system." names that they do not list.
std::optional<std::uint32_t> ReadNtfs(const std::string& path)
{
    if (auto v = ReadNumber(path, "system.ntfs_attrib_be", true))
        return v;
    if (auto v = ReadNumber(path, "system.ntfs_attrib", false))
        return v;
    return ReadNumber(path, "system.dos_attrib", false);
}

std::optional<std::uint32_t> ReadVfat(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    __u32 attrs = 0;
    const bool ok = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attrs) == 0;
    ::close(fd);
    return ok ? std::optional<std::uint32_t>(attrs) : std::nullopt;
}

unsigned long FileSystemType(int statfsResult, const struct statfs& fs)
{
    return statfsResult == 0 ? static_cast<unsigned long>(fs.f_type) : 0;
}

// The DOS attributes that the file system of type `fsType` keeps for `path`,
// if any. Only a folder or a regular file is ever opened for them (vfat holds
// nothing else).
std::optional<std::uint32_t> ReadDos(const std::string& path, mode_t mode, unsigned long fsType)
{
    if (fsType == kNtfs3Magic || fsType == kNtfsMagic || fsType == kFuseMagic) {
        if (auto v = ReadNtfs(path))
            return v;
    }
    if (fsType == kMsdosMagic && (S_ISREG(mode) || S_ISDIR(mode)))
        return ReadVfat(path);
    // Elsewhere only a file that carries extended attributes at all is asked.
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size == 0 || (size < 0 && errno != ERANGE))
        return std::nullopt;
    if (auto v = ReadNtfs(path))
        return v;
    return ReadSamba(path);
}

std::uint32_t Attributes(const std::string& path, const struct stat& st, unsigned long fsType)
{
    std::uint32_t attrs = S_ISDIR(st.st_mode) ? kDirectory : 0;
    if (const std::optional<std::uint32_t> dos = ReadDos(path, st.st_mode, fsType))
        attrs |= *dos & kDosBits;
    else if (!(st.st_mode & S_IWUSR))
        attrs |= kReadOnly;
    return attrs == 0 ? kNormal : attrs;
}

} // namespace

std::uint32_t SystemAttributes(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return kInvalid;
    struct statfs fs {};
    return Attributes(path, st, FileSystemType(::statfs(path.c_str(), &fs), fs));
}

FolderAttributes::FolderAttributes(int folderFd, dev_t folderDevice)
    : m_folderFd(folderFd), m_device(folderDevice)
{
    struct statfs fs {};
    m_fsType = FileSystemType(::fstatfs(folderFd, &fs), fs);
}

std::uint32_t FolderAttributes::Of(const char* name, const std::string& path,
                                   bool regularFile) const
{
    if (AttributeReader reader = g_reader.load())
        return reader(path);
    if (regularFile) {
        const std::uint32_t dos = ReadDos(path, S_IFREG, m_fsType).value_or(0) & kDosBits;
        return dos == 0 ? kNormal : dos;
    }
    struct stat st {};
    if (::fstatat(m_folderFd, name, &st, 0) != 0)
        return kInvalid;
    // A mount point, or a link to another file system, has rules of its own.
    if (st.st_dev != m_device)
        return SystemAttributes(path);
    return Attributes(path, st, m_fsType);
}

std::uint32_t GetFileAttributes(const std::string& path)
{
    AttributeReader reader = g_reader.load();
    return reader ? reader(path) : SystemAttributes(path);
}

bool FolderExistsAt(const std::string& path)
{
    const std::uint32_t attrs = GetFileAttributes(path);
    return attrs != kInvalid && (attrs & kDirectory);
}

AttributeReader SetAttributeReader(AttributeReader reader)
{
    return g_reader.exchange(reader);
}

} // namespace fileattr
