// Firefox's bookmark backups (bookmarkbackups/ of a profile): JSON of nested
// nodes from the places root ("guid" "root________"), each with "title",
// "typeCode" (1 bookmark, 2 folder, 3 separator), "uri", "dateAdded" and
// "lastModified" (microseconds since 1970) and "children"; kept as
// ".jsonlz4", that JSON compressed as one LZ4 block behind Mozilla's header.
#pragma once

#include "bookmarks/TreeNames.h"
#include "bookmarks/JsonText.h"

#include "platform/Error.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bookmarks {

// The header of a ".jsonlz4" file: "mozLz40", a NUL, then the size of the
// decompressed text as 4 bytes little-endian.
inline constexpr std::string_view kMozLz4Magic{"mozLz40\0", 8};

// A decompressed backup may be this large; larger is Damaged.
inline constexpr std::size_t kMaxMozLz4Size = std::size_t(256) << 20;

// The text of a ".jsonlz4" file (which starts with kMozLz4Magic). Damaged
// (with what is wrong in `detail`) when the header is cut, the size it
// declares is more than kMaxMozLz4Size or more than the block can hold, or
// the LZ4 block does not decompress to exactly that size; OutOfMemory when
// there is no room for it.
errors::Error DecompressMozLz4(std::string_view bytes, std::string& text);

// Whether a parsed JSON file is a Firefox backup: an object of Firefox's
// container type or the places root's GUID.
bool IsFirefoxBackup(JsonObject* top);

// The tree of a Firefox backup, the roots placed as FirefoxRoots.h says;
// TooDeep when folders nest deeper than kMaxDepth.
errors::Error ReadFirefoxBackup(JsonObject* top, Folder& tree);

} // namespace bookmarks
