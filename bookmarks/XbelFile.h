// XBEL, the XML Bookmark Exchange Language 1.0: the bookmark file of
// Konqueror and of the cross-browser sync tools, read as a source and
// written as an export.
#pragma once

#include "bookmarks/TreeNames.h"
#include "platform/Error.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bookmarks {

// Whether `bytes` are an XBEL document: XML whose root element is <xbel>
// (after a byte order mark, blanks, the XML declaration, comments and the
// document type).
bool IsXbel(std::string_view bytes);

// Reads an XBEL document into `tree`: each <folder> a folder (its <title>
// its name, its <desc> its description, `added` its date), each <bookmark>
// a link (`href`, `added`, `modified`, <title>, <desc>), each <separator> a
// separator, in the document's order. A folder marked toolbar="yes" is the
// toolbar, as Konqueror marks it; unfiled="yes" and mobile="yes" mark the
// other and the mobile bookmarks, as this program's export writes them.
// Aliases (<alias>) and <info> are passed over. The parser reads nothing
// from outside: no external entities, no document type loaded, no network;
// entities of the document are not expanded into it. NotBookmarks with what
// the parser said (in `detail`) when the document is not well-formed XBEL.
errors::Error ReadXbel(std::string_view bytes, Folder& tree);

// The XBEL 1.0 document of `tree` (UTF-8): the document type of XBEL 1.0
// with an internal subset that declares the marks of the toolbar, the other
// and the mobile bookmarks and a folder's modified date, so that the
// document stays valid; every folder (empty ones too), link and separator
// in the tree's order; titles, names and addresses exactly as the tree
// holds them; dates as UTC times of ISO 8601. `links` gets the number of
// links written.
std::string XbelText(const Folder& tree, std::size_t& links);

} // namespace bookmarks
