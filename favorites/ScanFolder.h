// The walk of the Favorites tree into a link tree.
#pragma once

#include "linktree/LinkTree.h"
#include "platform/Error.h"

#include <functional>
#include <set>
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
// `throughLinks`, when given, learns whether the walk met a symbolic link to
// a folder.
errors::Error ScanFolder(const std::string& root, linktree::Folder& tree,
                         const std::function<bool()>& stopping = {},
                         const std::function<void(const errors::Error&)>& passedOver = {},
                         bool* throughLinks = nullptr);

struct RewalkResult {
    bool whole = false;        // only a whole walk will do (see RescanFolders)
    bool throughLinks = false; // a symbolic link to a folder was met
    errors::Error error;       // as ScanFolder's
};

// Brings `tree`, a walk of its path by ScanFolder that met no symbolic link
// to a folder, up to date after the entries at the paths of `changed` (as
// the kernel reports them: a folder's entry) changed. Each folder that holds
// one of them is listed again as ScanFolder lists it; its sub-folders keep
// what the earlier walk found, but for one that is new or is itself among
// `changed`, which is walked whole. `whole` when a path is the root itself or
// not below it, or the root is gone: `tree` is then as it was, and only a
// whole walk brings it up to date. After an error (or a stop) the tree is
// part old, part new: walk it whole next.
RewalkResult RescanFolders(linktree::Folder& tree, const std::set<std::string>& changed,
                           const std::function<bool()>& stopping = {},
                           const std::function<void(const errors::Error&)>& passedOver = {});

} // namespace favorites
