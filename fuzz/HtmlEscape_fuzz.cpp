// Escaping of outside values: '"', '<' and '>' become their entities, an '&'
// that begins no complete character reference becomes "&amp;", every other
// byte stays, and nothing that could open markup is left.
#include "FuzzCheck.h"
#include "pages/Fragments.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// Whether a complete reference ("&name;", "&#N;", "&#xH;") starts at `i`.
bool ReferenceAt(std::string_view s, std::size_t i)
{
    std::size_t j = i + 1;
    if (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) {
        while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j])))
            ++j;
    } else if (j < s.size() && s[j] == '#') {
        ++j;
        const bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
        j += hex;
        const std::size_t digits = j;
        while (j < s.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s[j]))
                                    : std::isdigit(static_cast<unsigned char>(s[j]))))
            ++j;
        if (j == digits)
            return false;
    } else {
        return false;
    }
    return j < s.size() && s[j] == ';';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const AnsiString escaped = pages::EscapeHtml(value);
    FUZZ_CHECK(escaped.find_first_of("\"<>") == std::string::npos);
    std::string expected;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"')
            expected += "&quot;";
        else if (c == '<')
            expected += "&lt;";
        else if (c == '>')
            expected += "&gt;";
        else if (c == '&' && !ReferenceAt(value, i))
            expected += "&amp;";
        else
            expected += c;
    }
    FUZZ_CHECK(escaped == expected);
    // Every "&" left begins a complete reference, and escaping again changes nothing.
    for (std::size_t at = escaped.find('&'); at != std::string::npos; at = escaped.find('&', at + 1))
        FUZZ_CHECK(ReferenceAt(escaped, at));
    FUZZ_CHECK(pages::EscapeHtml(escaped) == escaped);
    return 0;
}
