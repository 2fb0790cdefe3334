/*
 * Searches, replaces, trims and cuts Shift-JIS text held as plain bytes. A second byte can have
 * the value of an ASCII character or of a lead byte, so boundaries are found only by walking
 * forward from a known one. Even the searches for a last character or match therefore run from the
 * start.
 */
#include "platform/AnsiString.h"

namespace ansi {

std::size_t FindChar(std::string_view s, std::string_view needle, std::size_t from)
{
    if (needle.empty())
        return from <= s.size() ? from : std::string_view::npos;
    // `from` must be a boundary. With the bytes 83 5C the walk goes from 0 to 2, so a needle of 5C
    // alone is not found there.
    for (std::size_t pos = from; pos + needle.size() <= s.size(); pos = NextCharPos(s, pos)) {
        if (s.compare(pos, needle.size(), needle) == 0)
            return pos;
    }
    return std::string_view::npos;
}

std::size_t RFindChar(std::string_view s, std::string_view needle)
{
    std::size_t found = std::string_view::npos;
    // Goes on one character after each match, not after its end, so overlapping matches count too.
    for (std::size_t pos = FindChar(s, needle); pos != std::string_view::npos;
         pos = FindChar(s, needle, NextCharPos(s, pos)))
        found = pos;
    return found;
}

std::size_t LastCharPos(std::string_view s)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < s.size(); pos = NextCharPos(s, pos))
        last = pos;
    return last;
}

bool EndsWithChar(std::string_view s, char c)
{
    const std::size_t last = LastCharPos(s);
    return last != std::string_view::npos && last + 1 == s.size() && s[last] == c;
}

AnsiString Trim(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
    // would be trimmed.
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20)
        --e;
    return AnsiString(s.substr(b, e - b));
}

namespace {

enum class Match { Bytes, Characters };

AnsiString Replace(std::string_view s, std::string_view from, std::string_view to, Match match)
{
    AnsiString text(s);
    // An empty `from` would match at every position and the loop would never end.
    if (from.empty())
        return text;
    // Searching on after each inserted text finds what a search from the
    // start would for the pairs this serves (CR LF and the backtick pair):
    // no inserted text completes a match with its neighbours.
    for (std::size_t pos = 0;; pos += to.size()) {
        pos = match == Match::Characters ? FindChar(text, from, pos) : text.find(from, pos);
        if (pos == AnsiString::npos)
            return text;
        text.replace(pos, from.size(), to);
    }
}

} // namespace

AnsiString ReplaceAll(std::string_view s, std::string_view from, std::string_view to)
{
    return Replace(s, from, to, Match::Bytes);
}

AnsiString ReplaceAllChars(std::string_view s, std::string_view from, std::string_view to)
{
    return Replace(s, from, to, Match::Characters);
}

AnsiString CutWhole(std::string_view s, std::size_t maxBytes)
{
    if (s.size() <= maxBytes)
        return AnsiString(s);
    std::size_t cut = 0;
    // `cut` moves only past whole units that fit: "ab&#233;c" cut to 7 bytes gives "ab", as the
    // reference would end at 8.
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t next = NextCharPos(s, pos);
        if (s[pos] == '&' && pos + 1 < s.size() && s[pos + 1] == '#') {
            // A numeric character reference counts as one character.
            std::size_t semi = pos + 2;
            while (semi < s.size() && s[semi] >= '0' && s[semi] <= '9')
                ++semi;
            // Without a digit and the closing semicolon, the "&" counts as an ordinary character.
            if (semi > pos + 2 && semi < s.size() && s[semi] == ';')
                next = semi + 1;
        }
        if (next > maxBytes)
            break;
        cut = next;
        pos = next;
    }
    return AnsiString(s.substr(0, cut));
}

} // namespace ansi
