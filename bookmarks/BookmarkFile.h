// A bookmark file, as the source of a conversion instead of a Favorites
// folder: any kind the table of sources (Sources.h) knows, told apart by its
// content.
#pragma once

#include "bookmarks/Outcome.h"
#include "bookmarks/TreeNames.h"
#include "platform/Error.h"

#include <string>
#include <string_view>

namespace bookmarks {

// Folders may nest this deep in a bookmark file; deeper is TooDeep.
inline constexpr std::size_t kMaxDepth = 10000;

// Parses the bytes of any kind of bookmark file into `tree`, the kind the
// first row of the table of sources that recognises them: an SQLite
// database is taken for places.sqlite, a file with Mozilla's "mozLz40"
// header for a compressed Firefox backup; a file that begins with "{" (after
// a UTF-8 byte order mark and blanks) is JSON (Chromium's, Falkon's or a
// Firefox backup); XBEL by its root element; qutebrowser's lines of
// addresses; any other is taken for HTML. In the text kinds NUL bytes are
// dropped and the rest read on.
// NotBookmarks (with what the parser said and where in `detail`) when the
// bytes are none of these; Damaged (with how in `detail`) when a database or
// a compressed backup cannot be read; TooDeep when folders nest deeper than
// kMaxDepth; OutOfMemory when there is no room for what parsing them takes.
// A file that ends inside a tag or with folders open gives the warning
// Truncated: what came before is in the tree.
Outcome Parse(std::string_view bytes, Folder& tree);

// Reads the file at `path` (file-system bytes) whole and parses it, the
// failure and the warning naming the file. "-" reads standard input to its end.
// A browser's profile folder (one that holds a file the table of sources
// names for a profile) stands for that file, or for its files read
// together (the Chromium family's Bookmarks and AccountBookmarks,
// qutebrowser's bookmarks and quickmarks); a Chromium "Bookmarks" file with
// "AccountBookmarks" beside it is read with it. A places database is read with its write-ahead log
// ("-wal" beside it), neither of them changed nor locked (see ReadPlaces).
// Only a regular file is opened: a FIFO, a device or a folder is
// NotARegularFile, before anything could block; a file that cannot be read
// is SourceUnreadable with the system's reason. On a failure `tree` is left
// as it was.
Outcome ReadFile(const std::string& path, Folder& tree);

// The whole regular file at `path` (standard input for "-") into `bytes`:
// NotARegularFile for anything else, asked before it is opened (nothing
// blocks); SourceUnreadable with the system's reason.
errors::Error ReadBytes(const std::string& path, std::string& bytes);

// Whether there is room now for a parse of `size` bytes that takes `factor`
// times their size. The parsers' libraries do not survive running out of
// memory (GLib aborts, libxml2 may loop), so room for what they will build
// is asked for first, and then given back.
bool RoomForParse(std::size_t size, std::size_t factor);

// The bookmark file of a browser's profile folder (places.sqlite, Bookmarks,
// bookmarks.json …, as the table of sources names them), the first that is
// a regular file; empty when it holds none.
std::string BookmarkFileInProfile(const std::string& folder);

} // namespace bookmarks
