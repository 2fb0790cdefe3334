#include "favorites/Collation.h"

#include "platform/ShiftJis.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <stdexcept>

namespace favorites {
namespace {

const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::string CollationLocale()
{
    const char* value = Setting("LC_ALL");
    if (!value)
        value = Setting("LC_COLLATE");
    if (!value)
        value = Setting("LANG");
    std::string name = value ? value : "";
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "ja";
    return name;
}

SortKeys::SortKeys() : m_locale(CollationLocale())
{
    UErrorCode err = U_ZERO_ERROR;
    m_collator = ucol_open(m_locale.c_str(), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("no collation for " + m_locale);
    // Secondary strength: accents count, letter case does not.
    ucol_setStrength(m_collator, UCOL_SECONDARY);
    ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &err);
    if (U_FAILURE(err)) {
        ucol_close(m_collator);
        throw std::runtime_error("collation attributes refused");
    }
}

SortKeys::~SortKeys()
{
    ucol_close(m_collator);
}

void SortKeys::Append(std::string_view ansi, std::string& out)
{
    const std::u16string text = sjis::ToUtf16(ansi);
    const std::size_t at = out.size();
    // Most keys fit at once; a longer one is asked for again with its length.
    std::size_t room = text.size() * 4 + 16;
    for (;;) {
        out.resize(at + room);
        const int32_t n = ucol_getSortKey(m_collator, text.data(), static_cast<int32_t>(text.size()),
                                          reinterpret_cast<uint8_t*>(out.data() + at),
                                          static_cast<int32_t>(room));
        if (n <= 0) {
            out.resize(at);
            out.push_back('\0');
            return;
        }
        if (static_cast<std::size_t>(n) <= room) {
            out.resize(at + static_cast<std::size_t>(n));
            return;
        }
        room = static_cast<std::size_t>(n);
    }
}

} // namespace favorites
