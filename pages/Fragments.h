// Placeholder substitution and the page fragments: a folder heading of the
// link list page, the index entries of the two frame layouts, and a link line.
//
// Every builder takes the settings it reads as an argument. A conversion run
// takes its settings once, when it starts, and hands that same record to
// every call, so a change made in the window while the run is under way
// applies to the next run.
//
// Values that come from outside (headings, display texts, anchor names,
// titles, URLs) are escaped for HTML here, in the builders, and nowhere
// else. Since a heading's NAME and an index entry's HREF escape the same
// name the same way, they always agree. The user's own templates, frame
// names, link target and file names go in as they are.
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

// An outside value escaped for HTML text and attribute values: '"', '<' and
// '>' become "&quot;", "&lt;" and "&gt;", and '&' becomes "&amp;" where it
// does not begin a complete character reference ("&name;", "&#N;", "&#xH;"),
// which stays as it is: the conversion's own "&#233;", or an entity put into
// a name on purpose. Everything else stays. No second byte of a double-byte
// character is one of these, so this works on the bytes.
AnsiString EscapeHtml(std::string_view value);

// The length of the complete character reference at the start of `text`
// ("&name;", "&#N;", "&#xH;"); 0 when there is none.
std::size_t CharacterReferenceLength(std::string_view text);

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

// The link line format with the URL, then the title, then the link target
// filled in, each pass working on the result of the one before; then "<BR>\r\n".
AnsiString MakeLinkLine(const PageSettings& s, std::string_view title,
                        std::string_view url);

} // namespace pages
