// Escaping of outside text: '&', '"', '<' and '>' become their entities
// whatever follows them, the C0 controls other than tab, CR and LF are left
// out, every other byte stays; nothing that could open markup is left, and
// the escaped text reads back as the text less those controls.
#include "FuzzCheck.h"
#include "pages/PageNames.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const AnsiString escaped = pages::EscapeMarkup(value);
    FUZZ_CHECK(escaped.find_first_of("\"<>") == std::string::npos);
    std::string expected;
    std::string kept;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\r' && c != '\n')
            continue;
        kept += c;
        if (c == '"')
            expected += "&quot;";
        else if (c == '<')
            expected += "&lt;";
        else if (c == '>')
            expected += "&gt;";
        else if (c == '&')
            expected += "&amp;";
        else
            expected += c;
    }
    FUZZ_CHECK(escaped == expected);
    FUZZ_CHECK(pages::UnescapeMarkup(escaped) == kept);
    return 0;
}
