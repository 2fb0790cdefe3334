// The walk of the Favorites tree into a link tree.
#pragma once

#include "linktree/LinkTree.h"
#include "platform/Error.h"

#include <functional>
#include <string>

namespace favorites {

// Walks the folder `root` (file-system bytes) into `tree` (replaced; its
// path is `root`), depth first: each folder's listed files as links in the
// order of the listing, then its sub-folders in the order of their names,
// each a folder of the tree named as on disk (its name's bytes and path
// kept). A file is a link titled by its name less the first ".url", whose
// URL is read from the file later, when the pages are built (its name's
// bytes kept, and whether the listing reported a regular file). Real folders
// are walked under their own names; a symbolic link to a folder is walked
// like a folder the first time a link reaches that folder (device and
// inode); later links to it, and a folder already on the way down to it (a
// loop), are left out. A folder that is gone or not ours is left out; any
// other failure to list one stops the walk and is returned as ReadFailed
// with its errno and the folder's path. When the tree cannot take another
// link (memory has run out) the walk stops with ListFull; when `stopping`
// says so, with Stopped. Either way what was added so far is kept.
// `passedOver` learns of each folder left out for want of permission
// (Denied).
errors::Error ScanFolder(const std::string& root, linktree::Folder& tree,
                         const std::function<bool()>& stopping = {},
                         const std::function<void(const errors::Error&)>& passedOver = {});

} // namespace favorites
