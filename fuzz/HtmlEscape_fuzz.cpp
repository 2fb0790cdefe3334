// Escaping of outside values: '"', '<' and '>' become their entities, every
// other byte stays, and nothing that could open markup is left.
#include "FuzzCheck.h"
#include "pages/Fragments.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const AnsiString escaped = pages::EscapeHtml(value);
    FUZZ_CHECK(escaped.find_first_of("\"<>") == std::string::npos);
    std::string expected;
    for (const char c : value) {
        if (c == '"')
            expected += "&quot;";
        else if (c == '<')
            expected += "&lt;";
        else if (c == '>')
            expected += "&gt;";
        else
            expected += c;
    }
    FUZZ_CHECK(escaped == expected);
    return 0;
}
