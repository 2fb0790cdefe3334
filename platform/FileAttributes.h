// GetFileAttributesA on Linux: the directory flag from stat (links followed);
// read-only, hidden, system and archive from the DOS attributes where the
// file system keeps them (NTFS drivers' extended attributes, Samba's
// user.DOSATTRIB, vfat's attribute ioctl); where it keeps none, read-only
// when the owner may not write.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace fileattr {

constexpr std::uint32_t kReadOnly = 0x01;
constexpr std::uint32_t kHidden = 0x02;
constexpr std::uint32_t kSystem = 0x04;
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;
constexpr std::uint32_t kNormal = 0x80;
constexpr std::uint32_t kInvalid = 0xFFFFFFFF; // INVALID_FILE_ATTRIBUTES

// The attributes of the file or folder at `path` (file-system bytes), or
// kInvalid when they cannot be read. Asks the installed reader.
std::uint32_t GetFileAttributes(const std::string& path);

// True when the attributes of `path` (file-system bytes) can be read and
// carry the directory flag: a folder as the run and the settings see one.
bool FolderExistsAt(const std::string& path);

// The attributes of the entries of one open folder, as a listing gives them
// with each name: each entry is asked relative to the folder, and the
// folder's file system once. Asks the installed reader, by path, when one is.
class FolderAttributes {
public:
    // `folderDevice`: the device the open folder is on, as its listing knows.
    FolderAttributes(int folderFd, dev_t folderDevice);
    // The attributes of `name` in the folder, whose whole path is `path`.
    // `regularFile`: the listing reported a regular file, which spares asking
    // for its type; its read-only bit is then known only where the file
    // system keeps DOS attributes.
    std::uint32_t Of(const char* name, const std::string& path, bool regularFile) const;

private:
    int m_folderFd;
    dev_t m_device = 0;
    unsigned long m_fsType = 0;
};

// The one replaceable attribute reader; tests install their own and restore
// the previous one. Passing nullptr restores the system reader.
using AttributeReader = std::uint32_t (*)(const std::string& path);
AttributeReader SetAttributeReader(AttributeReader reader);

// The system reader, for readers that change only some answers.
std::uint32_t SystemAttributes(const std::string& path);

} // namespace fileattr
