// The title cut: the longest start of the text within the limit that ends
// neither inside a double-byte character nor inside a numeric character
// reference.
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

// Where the reference that starts at the character at `pos` ends, or `pos`.
std::size_t ReferenceEnd(std::string_view s, std::size_t pos)
{
    if (s.substr(pos, 2) != "&#")
        return pos;
    std::size_t digits = pos + 2;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9')
        ++digits;
    return digits > pos + 2 && digits < s.size() && s[digits] == ';' ? digits + 1 : pos;
}

// True when the cut at `at` falls between two whole characters and outside
// every reference.
bool IsWholeCut(std::string_view s, std::size_t at)
{
    for (std::size_t pos = 0; pos < at;) {
        const std::size_t end = std::max(ReferenceEnd(s, pos), ansi::NextCharPos(s, pos));
        if (end > at)
            return false;
        pos = end;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::size_t limit = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const std::string s = input.ConsumeRemainingBytesAsString();

    const AnsiString cut = ansi::CutWhole(s, limit);
    FUZZ_CHECK(cut.size() <= limit);
    FUZZ_CHECK(s.compare(0, cut.size(), cut) == 0);
    if (s.size() <= limit) {
        FUZZ_CHECK(cut == s);
        return 0;
    }
    FUZZ_CHECK(IsWholeCut(s, cut.size()));
    // No longer whole cut fits.
    for (std::size_t at = cut.size() + 1; at <= limit; ++at)
        FUZZ_CHECK(!IsWholeCut(s, at));
    return 0;
}
