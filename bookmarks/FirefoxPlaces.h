// Firefox's bookmark database, places.sqlite of a profile: folders, links
// and separators in moz_bookmarks (type 1 link, 2 folder, 3 separator; their
// parent, position, title and dates in microseconds since 1970), the address
// of a link in moz_places (its fk), the roots known by their GUIDs.
#pragma once

#include "bookmarks/TreeNames.h"

#include "platform/Error.h"

#include <string_view>

namespace bookmarks {

// An SQLite database begins with these 16 bytes.
inline constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// The tree of a places database given as its bytes and those of its
// write-ahead log (empty when there is none), the roots placed as
// FirefoxRoots.h says. The database is never opened where Firefox keeps it:
// both are written into a private copy (PlacesCopy.h) and opened there
// read-only, so a running Firefox neither blocks the read nor sees its
// files touched, and what it last wrote into its log is read too. The
// bookmark table and its indexes are checked first (integrity_check): a
// damaged one is Damaged before anything is read, with SQLite's words in
// `detail`, as is any other database SQLite cannot read. NotBookmarks when
// the database has no bookmark tables; TooDeep when folders nest deeper than
// kMaxDepth; TooLarge when it gives more rows, or takes more of SQLite's
// work, than a table of its size can (a view without end); SourceUnreadable
// with the errno when the copy cannot be made or the system refuses SQLite
// (with the temporary folder's path when it is full); OutOfMemory. NUL bytes
// in titles and addresses are dropped.
errors::Error ReadPlaces(std::string_view database, std::string_view wal, Folder& tree);

} // namespace bookmarks
