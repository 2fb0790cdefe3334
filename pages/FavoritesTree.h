// The link tree of a Favorites folder as the export writes it: in the
// pages' order, with the dates the file system gives.
#pragma once

#include "linktree/LinkTree.h"
#include "pages/Conversion.h"
#include "pages/ScanList.h"
#include "platform/Error.h"

namespace pages {

// The tree of the scan list of a Favorites folder ordered with its folders
// (ListOrder's `withFolders`), in list order: every folder, empty ones too,
// named as the scan named it, with its modification time as ADD_DATE and
// LAST_MODIFIED; every shortcut with a URL (read from the file again) as a
// link titled as the scan titled it, whole, with the file's modification
// time. The first of the top-level folders "Links" and "Favorites Bar" (in
// any letter case, in that order), where Internet Explorer and Edge keep
// their toolbar's links, is the toolbar.
//
// A shortcut that may not be read is passed over, as the pages pass it
// over, and told to `observer` (a Denied warning naming it); one that could
// not be read (an I/O error) ends the tree with that error, as it ends the
// pages: a tree without its link is not written.
errors::Error FavoritesTree(const ScanList& list, RunObserver& observer, linktree::Folder& tree);

} // namespace pages
