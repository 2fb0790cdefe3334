// GetFileAttributesA on Linux: the directory flag from stat (links followed),
// read-only when the owner may not write, and hidden, system and archive from
// the DOS attributes where the file system keeps them (NTFS drivers' extended
// attributes, Samba's user.DOSATTRIB, vfat's attribute ioctl).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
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
// kInvalid when they cannot be read.
std::uint32_t GetFileAttributes(const std::string& path);

// The DOS attributes that the file system keeps for `path`, if any.
std::optional<std::uint32_t> ReadDosAttributes(const std::string& path);

// Whether the attributes of `path` can be read and carry hidden or system, for
// a path that a directory listing on `device` reports as a file that is no
// folder and no symbolic link: the listing's type stands for the directory
// flag. The installed reader is asked as always; the system reader's stat is
// spared, since the listing already told the type. When the caller holds the
// file open as `fd` (opened without blocking), the system reader reads the
// attributes through it and spares the path lookups as well.
bool IsHiddenOrSystemFile(const std::string& path, dev_t device, int fd = -1);

// The one replaceable attribute reader; tests install their own and restore
// the previous one. Passing nullptr restores the system reader.
using AttributeReader = std::uint32_t (*)(const std::string& path);
AttributeReader SetAttributeReader(AttributeReader reader);

// The system reader, for readers that change only some answers.
std::uint32_t SystemAttributes(const std::string& path);

} // namespace fileattr
