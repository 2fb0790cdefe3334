// A link tree written as a Netscape bookmark file, the format that every
// browser imports: a Favorites folder (or a bookmark file) moves into any
// browser in one step, and back again without loss.
#pragma once

#include "bookmarks/TreeNames.h"
#include "platform/Error.h"

#include <cstddef>
#include <string>

namespace bookmarks {

// The bookmark file of `tree`, as browsers write it: UTF-8 with its META,
// every folder (empty ones too) as <DT><H3>name</H3> with its <DL><p>, each
// link as <DT><A HREF="…">title</A>, each separator as <HR>, all in the
// order of the tree's items. Names, titles and URLs are written exactly as
// the tree holds them (name, title, url), whole, escaped for HTML
// ("&", "<", ">", '"'); a description follows its folder's <H3> or its link
// as <DD>. ADD_DATE and LAST_MODIFIED where known (a time before 1970 as 0,
// which browsers read as none). The toolbar's <H3> carries
// PERSONAL_TOOLBAR_FOLDER="true", the other bookmarks'
// UNFILED_BOOKMARKS_FOLDER="true", so that an import puts them back in their
// places; the mobile bookmarks, which no Netscape file marks, are an
// ordinary folder, left out when empty. `links` gets the number of links
// written.
std::string ExportText(const Folder& tree, std::size_t& links);

// The format of an exported bookmark file.
enum class ExportFormat {
    ByName,   // XBEL when the file's name ends in ".xbel" (in any case), else Netscape
    Netscape, // ExportText: what every browser imports
    Xbel,     // XBEL 1.0 (bookmarks::XbelText)
};

// Writes the tree to `path` (file-system bytes) in `format`, replacing the
// file whole as the pages are replaced. NoLinks, with `path`, when the tree holds no
// link: nothing is written. CreateFailed (nothing written) or WriteFailed
// (the old file, if any, is as it was), with the errno and `path`, as
// atomicfile::Replace gives them.
errors::Error Export(const Folder& tree, const std::string& path, ExportFormat format = ExportFormat::ByName);

} // namespace bookmarks
