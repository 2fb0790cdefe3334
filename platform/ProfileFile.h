// INI-style profile files (the settings file and Internet shortcut files),
// read and written with the rules of the Windows profile-string functions so
// that files written on Windows read the same here, and ours read there.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Error.h"
#include "platform/Expected.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace profile {

// How a profile file's bytes are stored, told by its byte order mark.
enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

// The encoding of a file's bytes and the size of its byte order mark.
Encoding DetectEncoding(std::string_view bytes, std::size_t* markSize);

// The bytes of a file, and whether a size limit cut them short.
struct FileBytes {
    std::string bytes;
    bool cut = false;
};

// Whether the last part of a path may be a symbolic link.
enum class Links { Followed, NotFollowed };

// The bytes of a regular file, at most `maxBytes` of them. Opening never
// blocks and nothing but a regular file is read: NotARegularFile (with
// `path`) for anything else, a symbolic link included when links are not
// followed; ReadFailed with the errno and `path` when the system refused.
errors::Expected<FileBytes> ReadFile(const std::string& path, std::size_t maxBytes, Links links);

// The same for a path just seen to name a regular file (a folder listing
// said so): its type is not asked before the open, only after it.
errors::Expected<FileBytes> ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links);

// Turns Unicode text into Shift-JIS (sjis::FromUtf16 for the settings file).
using FromUnicode = AnsiString (*)(std::u16string_view);

// The text of a file's bytes (its byte order mark, if any, included) in
// Shift-JIS: ANSI bytes as they stand, Unicode converted by `fromUnicode`.
AnsiString Decode(std::string_view bytes, Encoding encoding, FromUnicode fromUnicode);

// What is left of a text that a size limit cut short: its complete lines.
AnsiString CompleteLines(std::string_view text);

// Looks `key` up in `section` of a profile text (Shift-JIS bytes, any line
// ends). Nothing when the section or key is missing.
std::optional<AnsiString> Lookup(std::string_view text, std::string_view section,
                                 std::string_view key);

// GetPrivateProfileStringA on the settings file: the value, or `def` with its
// trailing spaces removed when the file, the section or the key is missing.
// Values are whole.
AnsiString GetString(std::string_view section, std::string_view key, std::string_view def,
                     const std::string& path);

// WritePrivateProfileStringA: `key=value` replaced where it stands, or added at
// the end of its section, or the section added at the end of the file. The
// file is replaced atomically (atomicfile::Replace, whose failure is given).
// An existing file that cannot be read is not replaced: CreateFailed with the
// errno and `path`.
errors::Error WriteString(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& path);

// Several keys of one section written in one replacement of the file, with
// the same result as one WriteString per key in the given order.
errors::Error WriteStrings(std::string_view section,
                  const std::vector<std::pair<AnsiString, AnsiString>>& keys,
                  const std::string& path);

// The edit that WriteString applies, on a file's bytes in memory. A file in
// UTF-16 or UTF-8 (by its byte order mark) stays in its encoding, and only
// the line written is converted: every other line keeps its bytes.
std::string WithValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view value);

} // namespace profile
