// The Netscape bookmark file, which every browser exports and imports
// (<!DOCTYPE NETSCAPE-Bookmark-file-1>): nested <DL><p> lists in which
// <DT><H3>name</H3> names the folder whose <DL> follows and
// <DT><A HREF="…">title</A> is a bookmark, <HR> a separator and <DD> the
// description of the bookmark or folder before it. ADD_DATE and
// LAST_MODIFIED on <H3> and <A> are the dates; PERSONAL_TOOLBAR_FOLDER and
// UNFILED_BOOKMARKS_FOLDER ("true") on an <H3> mark the toolbar and the
// other bookmarks.
#pragma once

#include "bookmarks/Outcome.h"
#include "bookmarks/TreeNames.h"

#include "platform/Error.h"

#include <string_view>

namespace bookmarks {

// Reads a Netscape bookmark file into `tree`; NotBookmarks when the bytes are
// not one (the document type names it), TooDeep when folders nest deeper
// than kMaxDepth. The file is read as browsers read this tag soup, by
// libxml2's HTML parser: tags and attributes in any case, closing tags
// missing, character references decoded. A file of valid UTF-8 is read as
// UTF-8, any other in the encoding its META names (UTF-8 when it names none
// or one that is not known), each byte that is not valid there read as
// U+FFFD and the rest read on. A file that ends inside a tag or with
// folders open is read up to its end, with the warning Truncated.
Outcome ReadNetscape(std::string_view bytes, Folder& tree);

} // namespace bookmarks
