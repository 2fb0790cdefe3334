// The "Bookmarks" file in which Chromium-based browsers (Chrome, Edge,
// Brave, Vivaldi …) keep their bookmarks: JSON whose "roots" hold the
// bookmarks bar ("bookmark_bar"), the other bookmarks ("other") and the
// mobile ones ("synced"), each a node of "type" "folder" with its "name" and
// "children"; a bookmark is a node of "type" "url" with "name" and "url".
#pragma once

#include "bookmarks/BookmarkTree.h"

#include "platform/Error.h"

#include <string_view>

namespace bookmarks {

// The tree of a Chromium bookmarks file: each root a first-level folder of
// the name the browser gave it, "bookmark_bar", "other" and "synced" in this
// order, then any other folder root in the order of the file (a root without
// a name is named by its key). NotBookmarks when the bytes are no JSON
// object with "roots" (with the parser's line, column and reason in
// `detail` when they are no JSON at all); TooDeep when they nest deeper than
// kMaxDepth, which is checked before the parser sees them.
errors::Error ReadChromium(std::string_view bytes, Folder& tree);

} // namespace bookmarks
