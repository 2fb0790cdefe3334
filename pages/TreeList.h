// The pages' form of a link tree: its texts in Shift-JIS as the pages show
// them, and its links put into a scan list the way the shortcut files of a
// Favorites folder of the same tree would stand there.
#pragma once

#include "favorites/ScanList.h"
#include "linktree/LinkTree.h"
#include "platform/AnsiString.h"

#include <string_view>

namespace pages {

// A link's title as the pages show it: Shift-JIS (what it cannot hold as
// "&#N;"); a link without a title (blanks only) is shown by its URL, as
// browsers show it.
AnsiString PageTitle(const linktree::Link& link);

// A URL as the pages link it: Shift-JIS, what it cannot hold
// percent-encoded as UTF-8.
AnsiString PageUrl(std::string_view utf8);

// A folder's name as the pages show it: Shift-JIS, a "/" (which a folder
// name on disk cannot hold) as the full-width "／".
AnsiString PageFolderName(std::string_view utf8);

// Adds every link of the tree to `list`, each as a shortcut file of its title
// in the folder of its path below `rootText` would stand there: the entry's
// text is the folder path, "/ " and the title (its "/" as "／") with ".url",
// so that it takes the place that file would take in the list order. The
// entry carries its title exactly and its URL. A folder's own links come
// before its sub-folders, each in the order of the tree; sub-folders of one
// name are one. The toolbar (a first-level folder of Role::Toolbar) comes
// first among the first-level folders, as in the browser, in either order of
// the list (ScanEntry::leadingFolder).
void AddToList(const linktree::Folder& root, const AnsiString& rootText, favorites::ScanList& list);

} // namespace pages
