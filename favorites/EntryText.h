// Character-wise searches in the texts of the scan list: a double-byte
// character is one character, so that its second byte never starts a match.
// These run once or more per entry, so they look at each byte only once.
#pragma once

#include "platform/AnsiString.h"

#include <string_view>

namespace favorites::entrytext {

// The first position from `from` (a character boundary) at which the
// character `c` stands; npos when there is none.
inline std::size_t Find(std::string_view s, char c, std::size_t from = 0)
{
    for (std::size_t i = from; i < s.size(); i = ansi::NextCharPos(s, i)) {
        if (s[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// The last position at which `needle` starts on a character boundary; npos
// when there is none.
inline std::size_t RFind(std::string_view s, std::string_view needle)
{
    std::size_t found = std::string_view::npos;
    if (needle.empty())
        return found;
    for (std::size_t i = 0; i < s.size(); i = ansi::NextCharPos(s, i)) {
        if (s[i] == needle.front() && s.substr(i, needle.size()) == needle)
            found = i;
    }
    return found;
}

} // namespace favorites::entrytext
