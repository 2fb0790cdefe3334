// Conversion between Unicode and the Shift-JIS bytes of an AnsiString.
// Bytes below 0x80 are themselves both ways.
//
// Unicode to Shift-JIS writes a character that code page 932 cannot hold as a
// decimal numeric character reference ("é" becomes "&#233;"), the invisible
// ones (joiners, variation selectors, direction marks, tag characters) too. The way back
// turns such a reference into its character only when that character lies
// outside the code page, so every name survives the round trip.
#pragma once

#include "platform/AnsiString.h"

#include <string>
#include <string_view>

namespace sjis {

AnsiString FromUtf16(std::u16string_view text);
std::u16string ToUtf16(std::string_view ansi);

AnsiString FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view ansi);

// True when `text` is ASCII holding no character reference ("&#"): the same
// bytes in Shift-JIS, UTF-8 and (widened) UTF-16.
bool IsPlainAscii(std::string_view text);

// How many bytes the original program counted for the character `c` in its
// code page 932 form: its bytes there, or one for a character the code page
// lacks (which it saw as one "?").
std::size_t AnsiLength(char32_t c);

// The longest start of the UTF-8 text `utf8` that counts no more than
// `maxBytes` as AnsiLength counts, cut only between characters.
std::string CutAtAnsiBytes(std::string_view utf8, std::size_t maxBytes);

// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// True when `bytes` is a complete, mapped Shift-JIS text.
bool IsValidShiftJis(std::string_view bytes);

// A file name as the file system gave it: UTF-8 converted; a name that is not
// UTF-8 but is valid Shift-JIS (from old archives) taken as it stands; anything
// else converted byte by byte, each stray byte as a reference to U+FFFD.
AnsiString FromFileName(std::string_view bytes);
// A file name as the file system gave it, as UTF-8 exactly: UTF-8 as it
// stands; a name that is valid Shift-JIS (from old archives) converted, a
// reference written in it ("&#9731;") kept as text; anything else with each
// stray byte as U+FFFD.
std::string FileNameToUtf8(std::string_view bytes);
// FromFileName appended to `out`.
void AppendFileName(std::string_view bytes, AnsiString& out);
// A path typed by the user, to reach the file system.
std::string ToFileName(std::string_view ansi);

} // namespace sjis
