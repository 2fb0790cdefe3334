// The small files that say where a browser keeps its profiles
// (profiles.ini, installs.ini, Local State …), read whole when there is
// room to parse them.
#pragma once

#include "platform/Error.h"
#include "platform/Expected.h"

#include <optional>
#include <string>

namespace bookmarks {

// The bytes of the regular file `path` of at most `most` bytes, when there
// is room to parse them `factor` times over; nothing for a file that is
// missing, larger or no regular file. OutOfMemory (with the path) when
// there is no room: GLib would abort.
errors::Expected<std::optional<std::string>> ReadSmallFile(const std::string& path, std::size_t most,
                                                           std::size_t factor);

} // namespace bookmarks
