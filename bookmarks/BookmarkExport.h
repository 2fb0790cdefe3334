// A scan list written as a Netscape bookmark file, the format that every
// browser imports: a Favorites folder (or a bookmark file) moves into any
// browser in one step.
#pragma once

#include "favorites/ScanList.h"
#include "platform/Error.h"

#include <cstddef>
#include <string>

namespace bookmarks {

// The bookmark file of the entries of `list` that have a URL, in list order:
// UTF-8 with its META, each folder of their paths as <DT><H3> with its
// <DL><p>, each link as <DT><A HREF="…" ADD_DATE="…">title</A>. Titles, URLs
// and folder names are escaped for HTML ("&", "<", ">", '"'). ADD_DATE is
// when the source says the link was added, else the shortcut file's
// modification time; a link with neither has none. `rootLength` as for the
// pages; `links` gets the number of links written.
std::string ExportText(const favorites::ScanList& list, std::size_t rootLength, std::size_t& links);

// Writes ExportText to `path` (file-system bytes), replacing the file whole
// as the pages are replaced. NoLinks, with `path`, when no entry has a URL:
// nothing is written. CreateFailed (nothing written) or WriteFailed (the old
// file, if any, is as it was), with the errno and `path`, as
// atomicfile::Replace gives them.
errors::Error Export(const favorites::ScanList& list, std::size_t rootLength, const std::string& path);

} // namespace bookmarks
