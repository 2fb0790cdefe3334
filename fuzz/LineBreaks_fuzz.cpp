// The line-break encoding of multi-line settings: what is stored holds no
// line break, and a text of whole characters without a backtick of its own
// comes back as it went in (every line break as CR LF).
#include "FuzzCheck.h"
#include "platform/ShiftJis.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const AnsiString stored = settings::EncodeLineBreaks(text);
    FUZZ_CHECK(stored.find_first_of("\r\n") == std::string::npos);

    // Decoding leaves no backtick pair behind, and never splits a character.
    const AnsiString decoded = settings::DecodeLineBreaks(text);
    FUZZ_CHECK(ansi::FindChar(decoded, "``") == std::string::npos);

    bool ownBacktick = false;
    for (std::size_t pos = 0; pos < text.size(); pos = ansi::NextCharPos(text, pos))
        ownBacktick = ownBacktick || text[pos] == '`';
    if (!ownBacktick && sjis::IsValidShiftJis(text)) {
        AnsiString expected;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue; // the LF makes the break
            expected += (text[i] == '\r' || text[i] == '\n') ? std::string("\r\n") : std::string(1, text[i]);
        }
        FUZZ_CHECK(settings::DecodeLineBreaks(stored) == expected);
    }
    return 0;
}
