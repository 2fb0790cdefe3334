// The link tree, as the bookmark readers and the export name it: the readers
// fill a linktree::Folder (AddFolder, AddLink, AddSeparator) and the export
// writes one.
#pragma once

#include "linktree/LinkTree.h"

namespace bookmarks {

using linktree::Folder;
using linktree::Link;
using linktree::NewFolder;
using linktree::NewLink;
using linktree::Role;
using linktree::Time;

} // namespace bookmarks
