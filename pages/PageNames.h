// The pages' form of the link tree's texts: Shift-JIS, made here and in the
// page writers only.
#pragma once

#include "linktree/LinkTree.h"
#include "platform/AnsiString.h"

#include <string_view>

namespace pages {

// A link's title as the pages show it, before the cut to 255 bytes: a
// Favorites shortcut's name on disk in Shift-JIS less its first ".url";
// else the title in Shift-JIS (what it cannot hold as "&#N;"), a link
// without a title (blanks only) shown by its URL, as browsers show it.
AnsiString PageTitle(const linktree::Link& link);

// A URL as the pages link it: Shift-JIS, what it cannot hold
// percent-encoded as UTF-8.
AnsiString PageUrl(std::string_view utf8);

// A folder's name as the pages show it: a Favorites folder's name on disk
// in Shift-JIS; else the name in Shift-JIS with "/" (which a folder name on
// disk cannot hold) as the full-width "／".
AnsiString PageFolderName(const linktree::Folder& folder);

// The name the shortcut file of a link has or would have, in Shift-JIS: a
// Favorites shortcut's name on disk; else the pages' title with "/" as "／"
// and ".url".
AnsiString PageFileName(const linktree::Link& link);

} // namespace pages
