// A bookmark file, as the source of a conversion instead of a Favorites
// folder: a Netscape bookmark file or a Chromium "Bookmarks" file, told apart
// by their content.
#pragma once

#include "bookmarks/BookmarkTree.h"

#include <optional>
#include <string>
#include <string_view>

namespace bookmarks {

// The tree of either kind of bookmark file; nothing when the bytes are
// neither. A file that begins with "{" (after a UTF-8 byte order mark and
// blanks) is taken for JSON, any other for HTML.
std::optional<Folder> Parse(std::string_view bytes);

struct ReadResult {
    enum class Kind {
        Read,         // `tree` holds the file's bookmarks (perhaps none)
        Unreadable,   // the file cannot be read: `error` says why (errno)
        NotBookmarks, // the file is neither kind of bookmark file
    };
    Kind kind = Kind::Read;
    int error = 0;
    Folder tree;
};

// Reads the file at `path` (file-system bytes) whole and parses it.
ReadResult ReadFile(const std::string& path);

} // namespace bookmarks
