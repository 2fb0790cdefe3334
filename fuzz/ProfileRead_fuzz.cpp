// The profile reader on any file: whatever it finds is one whole line's
// value, with no line break, no NUL and no lead byte without its second byte.
#include "FuzzCheck.h"
#include "platform/ProfileFile.h"
#include "platform/ShiftJis.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(16);
    const std::string key = input.ConsumeRandomLengthString(16);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const AnsiString text =
        profile::Decode(bytes, profile::DetectEncoding(bytes, nullptr), sjis::FromUtf16);
    const std::string_view names[][2] = {
        {section, key}, {"InternetShortcut", "URL"}, {"ITEMS", "FORMAT"}, {"", ""}};
    for (const auto& [s, k] : names) {
        const auto value = profile::Lookup(text, s, k);
        if (!value)
            continue;
        FUZZ_CHECK(value->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        FUZZ_CHECK(!fuzzing::EndsInLoneLeadByte(*value));
        FUZZ_CHECK(value->size() <= text.size());
    }
    // A text cut short keeps its complete lines only.
    const AnsiString complete = profile::CompleteLines(text);
    FUZZ_CHECK(text.compare(0, complete.size(), complete) == 0);
    FUZZ_CHECK(complete.empty() || complete.back() == '\r' || complete.back() == '\n');
    FUZZ_CHECK(text.find_first_of("\r\n", complete.size()) == std::string::npos);
    return 0;
}
