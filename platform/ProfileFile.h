// INI-style profile files (the settings file and Internet shortcut files),
// read and written with the rules of the Windows profile-string functions so
// that files written on Windows read the same here, and ours read there.
#pragma once

#include "platform/AnsiString.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace profile {

// Looks `key` up in `section` of an already loaded profile text (Shift-JIS
// bytes, any line ends). Gives nothing when the section or key is missing.
std::optional<AnsiString> Lookup(std::string_view text, std::string_view section,
                                 std::string_view key);

// Reads a profile file's bytes, converting a UTF-16 LE or UTF-8 file (marked by
// its byte order mark) to Shift-JIS. `maxBytes` limits how much is examined.
// Only regular files are read, and opening never blocks. Nothing when the file
// cannot be read.
std::optional<AnsiString> LoadText(const std::string& path,
                                   std::size_t maxBytes = std::string::npos);

// LoadText on a file opened by the caller (opened without blocking): its text
// into `text`, whose storage is reused. False, without reading, when it is no
// regular file.
bool ReadText(int fd, AnsiString& text, std::size_t maxBytes = std::string::npos);

// GetPrivateProfileStringA: the value, or `def` with its trailing spaces
// removed when the file, the section or the key is missing. Values are whole.
AnsiString GetString(std::string_view section, std::string_view key, std::string_view def,
                     const std::string& path, std::size_t maxBytes = std::string::npos);

// WritePrivateProfileStringA: `key=value` replaced where it stands, or added at
// the end of its section, or the section added at the end of the file. The
// file is replaced atomically. False when it cannot be written.
bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& path);

// Several keys of one section written in one replacement of the file, with
// the same result as one WriteString per key in the given order.
bool WriteStrings(std::string_view section,
                  const std::vector<std::pair<AnsiString, AnsiString>>& keys,
                  const std::string& path);

// The edit that WriteString applies, on a text in memory.
AnsiString WithValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

} // namespace profile
