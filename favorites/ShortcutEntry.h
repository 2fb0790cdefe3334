// Decoding of one scan list entry into path, title, URL and folder path, the
// folder change test and the heading name of a folder group.
#pragma once

#include "favorites/ScanList.h"
#include "platform/AnsiString.h"
#include "platform/Error.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace favorites {

// A folder path below the Favorites folder: its levels, top-level first.
// Equal when the depth and every name are equal byte for byte.
struct FolderPath {
    std::vector<AnsiString> levels; // levels 1 .. depth
    int depth() const { return static_cast<int>(levels.size()); }
    bool operator==(const FolderPath&) const = default;
};

struct TShortcutEntry {
    AnsiString strPATH;  // the entry without the space of its separator
    AnsiString strTITLE; // the file name less its first ".url", at most 255 bytes
    AnsiString strURL;   // URL of section InternetShortcut; empty when none
    // A shortcut that could not be read (an I/O error): ReadFailed, with the
    // errno and fsPath; empty otherwise.
    errors::Error readError;
    int nDEPTH = 0;
    FolderPath folder;   // levels 1 .. nDEPTH (grows past 19 levels)
    std::string fsPath;  // where the file is read
};

// `rootLength`: bytes of the Favorites folder text as typed.
TShortcutEntry DecodeEntry(const ScanEntry& entry, std::size_t rootLength);
// The same into `result`, whose texts keep their storage: a run decodes every
// entry into one.
void DecodeEntry(const ScanEntry& entry, std::size_t rootLength, TShortcutEntry& result);

// The URL of the Internet shortcut file at `path` (exactly as the file system
// gave it): empty when it is no regular file (a symbolic link included) or has
// none. Only a file's first 1 MiB is examined, and only its complete lines.
// `error`, when given, learns of a file that could not be read for another
// reason than being gone or not ours (an I/O error): ReadFailed with the
// errno and `path`; else it is empty.
// `listedRegularFile`: a folder listing just reported a regular file there.
AnsiString ReadShortcutUrl(const std::string& path, errors::Error* error = nullptr,
                           bool listedRegularFile = false);

// The URL in the bytes of a shortcut file. The Unicode URL of
// [InternetShortcut.W] (UTF-7), when present and different, is the URL;
// otherwise the URL of [InternetShortcut]. A file with a byte order mark, or
// valid UTF-8 holding a byte above 0x7F, is Unicode. Characters that
// Shift-JIS cannot hold are percent-encoded as UTF-8. `cut`: the bytes are the
// start of a longer file, whose incomplete last line is not read.
AnsiString ShortcutUrl(std::string_view bytes, bool cut);

// True (and `previous` replaced) when the entry's folder path differs.
bool FolderChanged(const TShortcutEntry& entry, FolderPath& previous);

// The folder names each followed by a space, then trimmed: "Tools Web".
AnsiString HeadingName(const FolderPath& path);

} // namespace favorites
