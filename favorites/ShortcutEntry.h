// The URL of an Internet shortcut file: the file read as Windows reads it.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Error.h"
#include "platform/Expected.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace favorites {

// The URL of the Internet shortcut file at `path` (exactly as the file system
// gave it): empty when it is no regular file (a symbolic link included) or has
// none. Only a file's first 1 MiB is examined, and only its complete lines.
// A file that could not be read for another reason than being gone or not
// ours is a failure: Denied for want of permission, ReadFailed (an I/O
// error), each with the errno and `path`.
// `listedRegularFile`: a folder listing just reported a regular file there.
errors::Expected<AnsiString> ReadShortcutUrl(const std::string& path, bool listedRegularFile = false);

// The URL in the bytes of a shortcut file. The Unicode URL of
// [InternetShortcut.W] (UTF-7), when present and different, is the URL;
// otherwise the URL of [InternetShortcut]. A file with a byte order mark, or
// valid UTF-8 holding a byte above 0x7F, is Unicode. Characters that
// Shift-JIS cannot hold are percent-encoded as UTF-8. `cut`: the bytes are the
// start of a longer file, whose incomplete last line is not read.
AnsiString ShortcutUrl(std::string_view bytes, bool cut);

} // namespace favorites
