// Byte strings in the Japanese ANSI code page (Shift-JIS, code page 932) and
// the few double-byte-aware helpers that every part of the program shares.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

using AnsiString = std::string;

namespace ansi {

// A lead byte (0x81-0x9F, 0xE0-0xFC) takes the byte after it into one character.
inline bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Byte offset where the character that starts at `pos` ends.
inline std::size_t NextCharPos(std::string_view s, std::size_t pos)
{
    if (IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size())
        return pos + 2;
    return pos + 1;
}

// First occurrence of `needle` that starts on a character boundary, searching
// from the character boundary `from`; npos when there is none.
std::size_t FindChar(std::string_view s, std::string_view needle, std::size_t from = 0);

// Last occurrence of `needle` that starts on a character boundary; npos when none.
std::size_t RFindChar(std::string_view s, std::string_view needle);

// Byte offset of the last character of `s`; npos for an empty text.
std::size_t LastCharPos(std::string_view s);

// True when the last character of `s` is the single byte `c`
// (a double-byte character whose second byte is `c` does not count).
bool EndsWithChar(std::string_view s, char c);

// Removes every byte of value 0x20 or less from both ends.
AnsiString Trim(std::string_view s);

// Replaces every occurrence of `from` by `to`, left to right, comparing bytes.
AnsiString ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// The same, but `from` is found only where a character starts.
AnsiString ReplaceAllChars(std::string_view s, std::string_view from, std::string_view to);

// Cuts `s` to at most `maxBytes` bytes without leaving part of a double-byte
// character or of a numeric character reference ("&#233;") behind.
AnsiString CutWhole(std::string_view s, std::size_t maxBytes);

} // namespace ansi
