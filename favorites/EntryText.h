// Character-wise searches in the texts of the scan list: a double-byte
// character is one character, so that its second byte never starts a match.
// They give what ansi::FindChar and ansi::RFindChar give, but run once or
// more per entry, so they jump to candidate bytes and check only those.
#pragma once

#include "platform/AnsiString.h"

#include <string_view>

namespace favorites::entrytext {

// Whether a character starts at `pos`, given that one starts at `from`. Every
// byte that cannot lead a character ends one, so `pos` is a start exactly
// when an even number of possible lead bytes stand right before it.
inline bool StartsCharacter(std::string_view s, std::size_t pos, std::size_t from = 0)
{
    std::size_t leads = 0;
    while (pos - leads > from && ansi::IsLeadByte(static_cast<unsigned char>(s[pos - leads - 1])))
        ++leads;
    return leads % 2 == 0;
}

// The first position from `from` (where a character starts) at which the
// character `c` stands; npos when there is none.
inline std::size_t Find(std::string_view s, char c, std::size_t from = 0)
{
    for (std::size_t pos = s.find(c, from); pos != std::string_view::npos; pos = s.find(c, pos + 1)) {
        if (StartsCharacter(s, pos, from))
            return pos;
    }
    return std::string_view::npos;
}

// The last position at which `needle` starts on a character boundary; npos
// when there is none.
inline std::size_t RFind(std::string_view s, std::string_view needle)
{
    if (needle.empty() || needle.size() > s.size())
        return std::string_view::npos;
    for (std::size_t pos = s.rfind(needle); pos != std::string_view::npos;
         pos = pos == 0 ? std::string_view::npos : s.rfind(needle, pos - 1)) {
        if (StartsCharacter(s, pos))
            return pos;
    }
    return std::string_view::npos;
}

} // namespace favorites::entrytext
