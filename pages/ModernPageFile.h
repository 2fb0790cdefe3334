// The modern layout's run step: the tree as the source has it (a Favorites
// folder's in the pages' sorted order) written as one modern page under the
// link list page's file name.
#pragma once

#include "linktree/LinkTree.h"
#include "pages/Conversion.h"
#include "pages/Request.h"
#include "platform/Error.h"

#include <string>
#include <string_view>

namespace pages {

// The page's title when the request gives none: the last name of the
// source's path; for a browser's own file in its profile folder
// (places.sqlite, Bookmarks, a backup in bookmarkbackups/), the profile
// folder's name. `source` is file-system bytes; the result is UTF-8.
std::string DefaultTitle(std::string_view source);

// Writes the modern page of `tree` to the request's link list page, under
// the output folder's lock (waited for as the classic pages wait, the
// observer told); NoLinks when the tree holds no link, Stopped when the
// observer asks the run to stop before the write.
errors::Error WriteModernPage(const Request& request, const linktree::Folder& tree, RunObserver& observer);

} // namespace pages
