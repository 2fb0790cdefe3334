// The icons a browser keeps beside its bookmarks, matched to the links'
// pages: Firefox's favicons.sqlite beside places.sqlite, the Chromium
// family's Favicons beside Bookmarks. Each database is read as the places
// database is: a private copy with its log, opened read-only, so that a
// running browser's locks never hold the read up. An icon becomes a data:
// URL, so that a page showing it loads nothing.
#pragma once

#include "linktree/LinkTree.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bookmarks {

// A page's address → its icon as a data: URL.
using IconMap = std::unordered_map<std::string, std::string>;

// The icons of a Firefox favicons database (and its log): for each page the
// icon closest to 32 pixels wide; a page without its own takes its site's
// root icon (/favicon.ico) where the store has one.
IconMap ReadFirefoxIcons(std::string_view database, std::string_view wal);

// The icons of a Chromium Favicons database: for each page its bitmap
// closest to 32 pixels wide.
IconMap ReadChromiumIcons(std::string_view database, std::string_view wal);

// The icon store that belongs to the bookmark file (or profile folder)
// `source`: favicons.sqlite beside places.sqlite or beside the
// bookmarkbackups folder of a backup, Favicons beside Bookmarks. Empty when
// there is none or it cannot be read: icons are an extra, never a failure.
IconMap ReadIconStore(const std::string& source);

// The names of the icon store's files in the folder of a bookmark file
// named `bookmarkName`, the logs its browser writes included:
// favicons.sqlite and its write-ahead log beside places.sqlite; Favicons,
// its rollback journal and its write-ahead log beside Bookmarks; all of
// them for a profile folder (`bookmarkName` empty); none beside any other
// file.
std::vector<std::string> IconStoreNames(std::string_view bookmarkName);

// `bytes` as a data: URL of the image type its first bytes show (PNG, GIF,
// JPEG, ICO, WebP, SVG); empty for anything else.
std::string ImageDataUrl(std::string_view bytes);

// Gives every link of `tree` that has no data: icon of its own the icon of
// its page in `icons`.
void AttachIcons(linktree::Folder& tree, const IconMap& icons);

} // namespace bookmarks
