// Falkon's "bookmarks.json", one in each profile folder: JSON whose "roots"
// hold the bookmarks toolbar ("bookmark_bar"), the bookmarks menu
// ("bookmark_menu") and the unsorted bookmarks ("other"); each node has a
// "type" ("url", "folder", "separator"), a link its "name", "url",
// "description" and "keyword", a folder its "name", "description" and
// "children".
#pragma once

#include "bookmarks/JsonText.h"
#include "bookmarks/TreeNames.h"
#include "platform/Error.h"

namespace bookmarks {

// Whether a parsed JSON file is Falkon's: "roots" that hold "bookmark_menu".
bool IsFalkon(JsonObject* top);

// The tree as Falkon shows it: its three roots as first-level folders
// "Bookmarks Toolbar" (Role::Toolbar), "Bookmarks Menu" and "Unsorted
// Bookmarks" (Role::Unfiled), with descriptions and keywords, in the file's
// order. NotBookmarks without "roots"; TooDeep when folders nest deeper
// than kMaxDepth.
errors::Error ReadFalkon(JsonObject* top, Folder& tree);

} // namespace bookmarks
