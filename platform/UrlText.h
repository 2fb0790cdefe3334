// The text of a URL that comes as Unicode (a shortcut's Unicode URL, or any
// URL of a shortcut file stored in UTF-8 or UTF-16) as Shift-JIS bytes.
//
// A character that Shift-JIS holds keeps its bytes; any other is written
// percent-encoded as UTF-8 ("é" as "%C3%A9"), which is what a browser sends
// for it. A numeric character reference would be re-encoded by a browser in
// the page's code page and break the link.
#pragma once

#include "platform/AnsiString.h"

#include <optional>
#include <string_view>

namespace urltext {

AnsiString FromUnicode(std::u16string_view url);

// A UTF-7 text (as Windows stores a shortcut's Unicode URL) in the form above;
// nothing when it is no well-formed UTF-7.
std::optional<AnsiString> FromUtf7(std::string_view utf7);

} // namespace urltext
