// The link tree of a Favorites folder, for the export: made from its
// scan list in the pages' order, with the names, titles and times the file
// system gives.
#pragma once

#include "favorites/ScanList.h"
#include "linktree/LinkTree.h"

#include <cstddef>

namespace pages {

// The tree of the scan list of a Favorites folder scanned with its folders
// (ScanFolder's `withFolders`), in list order: every folder, empty ones too,
// named as on disk (sjis::FileNameToUtf8), with its modification time as
// ADD_DATE and LAST_MODIFIED; every shortcut with a URL as a link titled as
// the pages title it, but whole and exactly as its file name reads (its
// first ".url" removed), with the file's modification time. The first of
// the top-level folders "Links" and "Favorites Bar" (in any letter case, in
// that order), where Internet Explorer and Edge keep their toolbar's links,
// is the toolbar. `rootLength` as for the pages.
linktree::Folder FavoritesTree(const favorites::ScanList& list, std::size_t rootLength);

} // namespace pages
