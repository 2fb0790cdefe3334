#include "platform/FileAttributes.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace fileattr {
namespace {

constexpr unsigned long kMsdosMagic = 0x4d44;
constexpr unsigned long kNtfs3Magic = 0x7366746e;     // the kernel's ntfs3 driver
constexpr unsigned long kNtfsMagic = 0x5346544e;      // the older kernel driver
constexpr unsigned long kFuseMagic = 0x65735546;      // ntfs-3g runs through FUSE

// What the file system of a device keeps of the DOS attributes.
enum class FsKind { Other, Vfat, Ntfs };

std::atomic<AttributeReader> g_reader{nullptr};

std::optional<std::uint32_t> ParseHex(std::string_view s)
{
    if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X'))
        return std::nullopt;
    std::uint32_t value = 0;
    bool any = false;
    for (std::size_t i = 2; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<std::uint32_t>(d);
        any = true;
    }
    if (!any)
        return std::nullopt;
    return value;
}

// Where the extended attributes are read: by path, or through a descriptor
// that the caller holds open (no path lookup).
struct Source {
    const std::string* path;
    int fd;
    ssize_t List(char* names, std::size_t size) const
    {
        return fd >= 0 ? ::flistxattr(fd, names, size) : ::listxattr(path->c_str(), names, size);
    }
    ssize_t Get(const char* name, void* value, std::size_t size) const
    {
        return fd >= 0 ? ::fgetxattr(fd, name, value, size)
                       : ::getxattr(path->c_str(), name, value, size);
    }
};

std::optional<std::uint32_t> ReadNumber(const Source& source, const char* name, bool bigEndian)
{
    unsigned char buf[8] = {};
    const ssize_t n = source.Get(name, buf, sizeof buf);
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

FsKind KindOf(unsigned long type)
{
    if (type == kMsdosMagic)
        return FsKind::Vfat;
    if (type == kNtfs3Magic || type == kNtfsMagic || type == kFuseMagic)
        return FsKind::Ntfs;
    return FsKind::Other;
}

FsKind FileSystemKind(dev_t device, const std::string& path)
{
    // A walk asks about one device file after file: the last answer first.
    thread_local std::optional<std::pair<dev_t, FsKind>> last;
    if (last && last->first == device)
        return last->second;
    static std::mutex mutex;
    static std::unordered_map<dev_t, FsKind> known;
    std::lock_guard lock(mutex);
    auto it = known.find(device);
    if (it == known.end()) {
        struct statfs fs {};
        const FsKind kind = ::statfs(path.c_str(), &fs) == 0
                                ? KindOf(static_cast<unsigned long>(fs.f_type))
                                : FsKind::Other;
        it = known.emplace(device, kind).first;
    }
    last.emplace(device, it->second);
    return it->second;
}

std::optional<std::uint32_t> VfatAttributes(int fd)
{
    __u32 attrs = 0;
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attrs) != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(attrs);
}

std::optional<std::uint32_t> ReadVfat(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    const std::optional<std::uint32_t> attrs = VfatAttributes(fd);
    ::close(fd);
    return attrs;
}

// Whether a list of attribute names (each ending in a zero byte) holds `name`.
bool Lists(std::string_view names, std::string_view name)
{
    while (!names.empty()) {
        const std::size_t end = names.find('\0');
        if (names.substr(0, end) == name)
            return true;
        if (end == std::string_view::npos)
            break;
        names.remove_prefix(end + 1);
    }
    return false;
}

std::optional<std::uint32_t> ReadNtfsAttributes(const Source& source)
{
    if (auto v = ReadNumber(source, "system.ntfs_attrib_be", true))
        return v;
    if (auto v = ReadNumber(source, "system.ntfs_attrib", false))
        return v;
    return ReadNumber(source, "system.dos_attrib", false);
}

std::optional<std::uint32_t> ReadExtendedAttributes(const Source& source, FsKind kind)
{
    // The NTFS drivers keep the attributes in "system." names that they do
    // not list: on NTFS they are asked for directly.
    if (kind == FsKind::Ntfs) {
        if (auto v = ReadNtfsAttributes(source))
            return v;
    }
    // One call tells whether the file carries any extended attribute at all
    // (asked for the size of the list alone, the system copies nothing);
    // most files carry none, and then nothing more is asked. Samba's
    // attribute, an ordinary user attribute, is asked for only when listed
    // (or when the list is too long for the buffer).
    const ssize_t size = source.List(nullptr, 0);
    if (size == 0 || (size < 0 && errno != ERANGE))
        return std::nullopt;
    char names[1024];
    const ssize_t n = source.List(names, sizeof names);
    if (n == 0 || (n < 0 && errno != ERANGE))
        return std::nullopt;
    if (kind != FsKind::Ntfs) {
        if (auto v = ReadNtfsAttributes(source))
            return v;
    }
    if (n > 0 && !Lists(std::string_view(names, static_cast<std::size_t>(n)), "user.DOSATTRIB"))
        return std::nullopt;
    char buf[256] = {};
    const ssize_t m = source.Get("user.DOSATTRIB", buf, sizeof buf - 1);
    if (m > 0)
        return ParseHex(std::string_view(buf, static_cast<std::size_t>(m)));
    return std::nullopt;
}

// The DOS attributes that the file system keeps for a file, if any.
std::optional<std::uint32_t> ReadDos(const std::string& path, dev_t device, int fd)
{
    const FsKind kind = FileSystemKind(device, path);
    if (auto v = ReadExtendedAttributes(Source{&path, fd}, kind))
        return v;
    if (kind == FsKind::Vfat)
        return fd >= 0 ? VfatAttributes(fd) : ReadVfat(path);
    return std::nullopt;
}

} // namespace

std::optional<std::uint32_t> ReadDosAttributes(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return ReadDos(path, st.st_dev, -1);
}

std::uint32_t SystemAttributes(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return kInvalid;
    std::uint32_t attrs = 0;
    if (S_ISDIR(st.st_mode))
        attrs |= kDirectory;
    if (!(st.st_mode & S_IWUSR))
        attrs |= kReadOnly;
    if (const std::optional<std::uint32_t> dos = ReadDos(path, st.st_dev, -1))
        attrs |= *dos & (kHidden | kSystem | kArchive);
    if (attrs == 0)
        attrs = kNormal;
    return attrs;
}

std::uint32_t GetFileAttributes(const std::string& path)
{
    AttributeReader reader = g_reader.load();
    return reader ? reader(path) : SystemAttributes(path);
}

bool IsHiddenOrSystemFile(const std::string& path, dev_t device, int fd)
{
    std::uint32_t attrs = 0;
    if (AttributeReader reader = g_reader.load()) {
        attrs = reader(path);
        if (attrs == kInvalid)
            return false;
    } else {
        attrs = ReadDos(path, device, fd).value_or(0);
    }
    return (attrs & (kHidden | kSystem)) != 0;
}

AttributeReader SetAttributeReader(AttributeReader reader)
{
    return g_reader.exchange(reader);
}

} // namespace fileattr
