// Shift-JIS and Unicode: bytes below 0x80 are themselves both ways, and a
// valid Shift-JIS text comes back from Unicode as the same text (its bytes,
// or for the few characters that code page 932 has twice, their usual code).
#include "FuzzCheck.h"
#include "platform/ShiftJis.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Any bytes: no failure, whatever they are.
    (void)sjis::ToUtf16(bytes);
    (void)sjis::ToUtf8(bytes);
    (void)sjis::FromUtf8(bytes);
    (void)sjis::FromFileName(bytes);

    // Bytes below 0x80 (no "&", which could start a reference) are
    // themselves in every direction; 0x1A, 0x1C and 0x7F included.
    std::string ascii;
    for (const char c : bytes)
        if ((c & 0x7F) != '&')
            ascii += static_cast<char>(c & 0x7F);
    const std::u16string wide(ascii.begin(), ascii.end());
    FUZZ_CHECK(sjis::ToUtf16(ascii) == wide);
    FUZZ_CHECK(sjis::FromUtf16(wide) == ascii);
    FUZZ_CHECK(sjis::ToUtf8(ascii) == ascii);
    FUZZ_CHECK(sjis::FromUtf8(ascii) == ascii);

    // A valid Shift-JIS text without references: the way there and back
    // keeps the text, character by character.
    if (bytes.find('&') == std::string::npos && sjis::IsValidShiftJis(bytes)) {
        const std::u16string unicode = sjis::ToUtf16(bytes);
        const AnsiString back = sjis::FromUtf16(unicode);
        FUZZ_CHECK(sjis::ToUtf16(back) == unicode);
        FUZZ_CHECK(sjis::FromUtf8(sjis::ToUtf8(bytes)) == back);
        AnsiString byCharacter;
        for (std::size_t pos = 0; pos < bytes.size();) {
            const std::size_t next = ansi::NextCharPos(bytes, pos);
            const std::string_view one = std::string_view(bytes).substr(pos, next - pos);
            const AnsiString again = sjis::FromUtf16(sjis::ToUtf16(one));
            // Either the same bytes, or the usual code of a character that
            // has two, which itself comes back unchanged.
            FUZZ_CHECK(again == one || sjis::FromUtf16(sjis::ToUtf16(again)) == again);
            byCharacter += again;
            pos = next;
        }
        FUZZ_CHECK(back == byCharacter);
    }
    return 0;
}
