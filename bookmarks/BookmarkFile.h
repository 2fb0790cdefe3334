// A bookmark file, as the source of a conversion instead of a Favorites
// folder: a Netscape bookmark file or a Chromium "Bookmarks" file, told apart
// by their content.
#pragma once

#include "bookmarks/BookmarkTree.h"
#include "platform/Error.h"

#include <string>
#include <string_view>

namespace bookmarks {

// Folders may nest this deep in a bookmark file; deeper is TooDeep.
inline constexpr std::size_t kMaxDepth = 10000;

// Parses the bytes of either kind of bookmark file into `tree`. A file that
// begins with "{" (after a UTF-8 byte order mark and blanks) is taken for
// JSON, any other for HTML. NUL bytes are dropped and the rest read on.
// NotBookmarks (with what the parser said and where in `detail`) when the
// bytes are neither kind; TooDeep when folders nest deeper than kMaxDepth;
// OutOfMemory when there is no room for what parsing them takes.
// `warning`, when given, learns of a file that ends inside a tag or with
// folders open (Truncated): what came before is in the tree.
errors::Error Parse(std::string_view bytes, Folder& tree, errors::Error* warning = nullptr);

// Reads the file at `path` (file-system bytes) whole and parses it, the
// errors and warning naming the file. "-" reads standard input to its end.
// Only a regular file is opened: a FIFO, a device or a folder is
// NotARegularFile, before anything could block; a file that cannot be read
// is SourceUnreadable with the system's reason. On a failure `tree` is left
// as it was.
errors::Error ReadFile(const std::string& path, Folder& tree, errors::Error* warning = nullptr);

} // namespace bookmarks
