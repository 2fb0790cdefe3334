// The pages' form of the link tree's texts: page text, made here and in the
// page writers only. Page text is what goes into a page as it stands:
// Shift-JIS, the text's "&", "<", ">" and '"' escaped, so that a title that
// reads "&amp;" or "&#233;" shows exactly that; the only character
// references in it are those written for characters that Shift-JIS lacks.
#pragma once

#include "linktree/LinkTree.h"
#include "platform/AnsiString.h"

#include <string_view>

namespace pages {

// Text as page text before its conversion: "&", "<", ">" and '"' as "&amp;",
// "&lt;", "&gt;" and "&quot;"; the C0 controls other than tab, CR and LF
// (which HTML cannot carry) left out; every other byte as it is. None of
// these bytes is part of a multi-byte character in UTF-8 or in Shift-JIS, so
// it serves both.
AnsiString EscapeMarkup(std::string_view text);

// The four entities of EscapeMarkup turned back into their characters; the
// writer's own references stay. What the text was before it was escaped
// (less the controls), as the sort order reads it.
AnsiString UnescapeMarkup(std::string_view pageText);

// Unicode (UTF-8) text as page text: escaped, then Shift-JIS with every
// character it lacks as "&#N;", the invisible ones too.
AnsiString PageText(std::string_view utf8);

// A link's title as page text. A Favorites shortcut's name on disk less its
// first ".url", cut as the original cut it: at 255 bytes counted in
// Shift-JIS, one byte for a character that Shift-JIS lacks, never inside a
// character. Else the title whole (a link without a title, blanks only,
// shown by its URL, as browsers show it).
AnsiString PageTitle(const linktree::Link& link);

// A URL as the pages link it: Shift-JIS, what it cannot hold
// percent-encoded as UTF-8. Not escaped: the link line escapes it.
AnsiString PageUrl(std::string_view utf8);

// A folder's name as page text: a Favorites folder's name on disk; else the
// name with "/" (which a folder name on disk cannot hold) as the full-width
// "／".
AnsiString PageFolderName(const linktree::Folder& folder);

// The name the shortcut file of a link has or would have, as page text: a
// Favorites shortcut's whole name on disk; else the pages' title with "/" as
// "／" and ".url". The sort order reads it (through UnescapeMarkup).
AnsiString PageFileName(const linktree::Link& link);

} // namespace pages
