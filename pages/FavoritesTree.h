// The link tree of a Favorites folder as the export writes it: in the
// pages' order, with the dates the file system gives.
#pragma once

#include "linktree/LinkTree.h"
#include "pages/ScanList.h"

namespace pages {

// The tree of the scan list of a Favorites folder ordered with its folders
// (ListOrder's `withFolders`), in list order: every folder, empty ones too,
// named as the scan named it, with its modification time as ADD_DATE and
// LAST_MODIFIED; every shortcut with a URL (read from the file again) as a
// link titled as the scan titled it, whole, with the file's modification
// time. The first of the top-level folders "Links" and "Favorites Bar" (in
// any letter case, in that order), where Internet Explorer and Edge keep
// their toolbar's links, is the toolbar.
linktree::Folder FavoritesTree(const ScanList& list);

} // namespace pages
