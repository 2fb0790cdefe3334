// The profile writer on any file, in any of its encodings: the reader finds
// what was written, and every other key reads as before.
#include "FuzzCheck.h"
#include "platform/ProfileFile.h"
#include "platform/ShiftJis.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace {

std::optional<AnsiString> Read(std::string_view bytes, std::string_view section,
                               std::string_view key)
{
    const AnsiString text =
        profile::Decode(bytes, profile::DetectEncoding(bytes, nullptr), sjis::FromUtf16);
    return profile::Lookup(text, section, key);
}

// A name as a program passes it: letters, digits and inner blanks or dots.
std::string Name(FuzzedDataProvider& input)
{
    std::string name;
    for (char c : input.ConsumeRandomLengthString(12))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == ' ')
            name += c;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    return name;
}

// A value as the settings give it: one line without blanks or quotes at its
// ends, whole Shift-JIS characters (ASCII only for a Unicode file).
std::string Value(const std::string& raw, bool ascii)
{
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // In a Unicode file a reference ("&#233;") is written as its
        // character, so a Unicode file gets no "&".
        if (c >= 0x21 && c < 0x7F && c != '"' && c != '\'' && !(ascii && c == '&'))
            value += static_cast<char>(c);
        else if (!ascii && ansi::IsLeadByte(c) && i + 1 < raw.size()) {
            const auto t = static_cast<unsigned char>(raw[i + 1]);
            if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) {
                value += raw.substr(i, 2);
                ++i;
            }
        } else if (c == ' ' && !value.empty())
            value += ' ';
    }
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    static const char* const kMarks[] = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"};
    const char* mark = kMarks[input.ConsumeIntegralInRange<int>(0, 3)];
    const std::string section = Name(input);
    const std::string key = Name(input);
    const std::string rawValue = input.ConsumeRandomLengthString(24);
    const std::string otherSection = Name(input);
    const std::string otherKey = Name(input);
    const std::string bytes = mark + input.ConsumeRemainingBytesAsString();
    const std::string value =
        Value(rawValue, profile::DetectEncoding(bytes, nullptr) != profile::Encoding::Ansi);

    const std::string after = profile::WithValue(bytes, section, key, value);
    FUZZ_CHECK(Read(after, section, key) == value);
    const auto upper = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    if (upper(section) != upper(otherSection) || upper(key) != upper(otherKey))
        FUZZ_CHECK(Read(after, otherSection, otherKey) == Read(bytes, otherSection, otherKey));
    // The file keeps its encoding.
    FUZZ_CHECK(profile::DetectEncoding(after, nullptr) == profile::DetectEncoding(bytes, nullptr));
    return 0;
}
