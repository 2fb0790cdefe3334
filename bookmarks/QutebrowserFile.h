// qutebrowser's bookmarks: plain text in its configuration folder,
// "bookmarks/urls" with a line "URL title" for each bookmark (the title may
// be missing) and "quickmarks" with a line "name URL" for each quickmark
// (the name may hold blanks: the URL is the last word).
#pragma once

#include "bookmarks/Outcome.h"
#include "bookmarks/TreeNames.h"
#include "platform/Error.h"

#include <string>
#include <string_view>

namespace bookmarks {

enum class QutebrowserKind { None, Bookmarks, Quickmarks };

// Which of the two files `text` is: every line that is not blank a
// bookmark line (its first word an address with a scheme), or else every
// such line a quickmark line (a name, then an address); None when neither
// (or no line at all).
QutebrowserKind QutebrowserKindOf(std::string_view text);

// The links of one file: the bookmarks as links at the top of `tree`, the
// quickmarks in a first-level folder "Quickmarks", in the file's order.
// NotBookmarks when the text is neither.
errors::Error ReadQutebrowser(std::string_view text, Folder& tree);

// A configuration folder: its bookmarks (bookmarks/urls) as links at the
// top, then its quickmarks (quickmarks) as the folder "Quickmarks"; either
// file may be missing.
Outcome ReadQutebrowserFolder(const std::string& folder, Folder& tree);

} // namespace bookmarks
