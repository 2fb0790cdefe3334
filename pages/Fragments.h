// Placeholder substitution and the page fragments: a folder heading of the
// link list page, the index entries of the two frame layouts, and a link line.
//
// Every builder takes the settings it reads as an argument. A conversion run
// takes its settings once, when it starts, and hands that same record to
// every call, so a change made in the window while the run is under way
// applies to the next run.
//
// Names that come from outside (headings, display texts, anchor names,
// titles) come as page text (see PageNames.h), escaped and converted once,
// and go in as they are; so a heading's NAME and an index entry's HREF
// always agree. A URL comes as the URL itself and is escaped here, as the
// link line puts it in. The user's own templates, frame names, link target
// and file names go in as they are.
#pragma once

#include "platform/AnsiString.h"
#include "pages/Request.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace pages {

// The placeholders of the templates.
inline constexpr std::string_view kAnchor = "[@]";
inline constexpr std::string_view kUrl = "[@URL]";
inline constexpr std::string_view kTitle = "[@TITLE]";
inline constexpr std::string_view kTarget = "[@TARGET]";

// The katakana middle dot "・" in Shift-JIS: it leads every index entry of
// layout 2 and the shortened index entries of layout 1.
inline constexpr std::string_view kMiddleDot = "\x81\x45";

// Replaces every occurrence of `placeholder` in `text` by `value`, left to
// right; the inserted value is never searched again.
AnsiString ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                              std::string_view value);

// The same for several placeholders in one pass over `text`: each is
// replaced by its value where it stands, and no value is searched again.
// Placeholders begin with "[@" and none begins another.
AnsiString ReplacePlaceholders(std::string_view text,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);

// "<BR>" + the list heading format with "[@]" as the heading's anchor + "<BR>\r\n".
AnsiString MakeHeading(const PageSettings& s, std::string_view headingName);

// Index entry of the left/right frame layout: the index heading format with
// "[@]" as `prefix` and the link to `anchorName` on the link list page,
// showing `displayText`; then "<BR>\r\n".
AnsiString MakeSideIndexEntry(const PageSettings& s, std::string_view displayText,
                              std::string_view anchorName, std::string_view prefix);

// Index entry of the top/bottom frame layout: "・" + the index heading format
// with "[@]" as the link to the heading; then "\r\n".
AnsiString MakeTopIndexEntry(const PageSettings& s, std::string_view headingName);

// The link line format with the URL (escaped), the title (page text) and the
// link target filled in, in one pass; then "<BR>\r\n".
AnsiString MakeLinkLine(const PageSettings& s, std::string_view title,
                        std::string_view url);

} // namespace pages
