// A bookmark file, as the source of a conversion instead of a Favorites
// folder: a Netscape bookmark file or a Chromium "Bookmarks" file, told apart
// by their content.
#pragma once

#include "bookmarks/BookmarkTree.h"
#include "platform/Error.h"

#include <optional>
#include <string>
#include <string_view>

namespace bookmarks {

// The tree of either kind of bookmark file; nothing when the bytes are
// neither. A file that begins with "{" (after a UTF-8 byte order mark and
// blanks) is taken for JSON, any other for HTML.
std::optional<Folder> Parse(std::string_view bytes);

// Reads the file at `path` (file-system bytes) whole and parses it into
// `tree`, which then holds the file's bookmarks (perhaps none). A file that
// cannot be read (a folder included) is SourceUnreadable, with the errno and
// `path`; one that is neither kind of bookmark file is NotBookmarks, with
// `path`. On either failure `tree` is left as it was.
errors::Error ReadFile(const std::string& path, Folder& tree);

} // namespace bookmarks
