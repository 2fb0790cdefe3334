/*
 * Turns texts into byte strings that sort in the user's language order. The environment gives a
 * locale name, the constructor opens an ICU collator for it or for the root collation, and
 * AppendSortKey then asks that collator for keys. The collator is owned by the object and closed
 * with it.
 */
#include "pages/Collation.h"

#include "platform/Fatal.h"

#include <unicode/ucol.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace pages {
namespace {

// A variable set to nothing counts as unset, so the next one is asked.
const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

UCollator* Open(const char* locale)
{
    UErrorCode err = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale, &err);
    if (U_FAILURE(err))
        return nullptr;
    // Secondary strength: accents count, letter case does not.
    ucol_setStrength(collator, UCOL_SECONDARY);
    // Makes spaces and punctuation count in the comparison, whatever the locale's default.
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &err);
    if (U_FAILURE(err)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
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
    // "de_DE.UTF-8@euro" becomes "de_DE", and "C.UTF-8" becomes "C", which the next test catches;
    // without either mark the whole name stays.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "ja";
    return name;
}

Collator::Collator() : m_locale(CollationLocale())
{
    m_collator = Open(m_locale.c_str());
    if (!m_collator) {
        // A locale name that ICU refuses (too long, malformed): the root
        // collation still orders every text.
        m_usesRoot = true;
        m_collator = Open("");
    }
    if (!m_collator)
        errors::Fatal("ICU's root collation cannot be opened");
}

Collator::~Collator()
{
    ucol_close(m_collator);
}

void Collator::AppendSortKey(std::u16string_view text, std::string& key) const
{
    // What `key` already holds is kept; the new key is written behind it.
    const std::size_t start = key.size();
    const auto length = static_cast<int32_t>(text.size());
    // The key is at most a few bytes per character; asked again when it is longer.
    std::size_t capacity = 3 * text.size() + 16;
    for (;;) {
        key.resize(start + capacity);
        // ICU returns the full length needed, closing zero included, even when the buffer is too
        // small. Ten characters get 46 bytes at first; if 60 are needed, the second pass has
        // exactly 60.
        const int32_t needed = ucol_getSortKey(m_collator, text.data(), length,
                                               reinterpret_cast<uint8_t*>(key.data() + start),
                                               static_cast<int32_t>(capacity));
        if (needed <= 0)
            throw std::bad_alloc();
        if (static_cast<std::size_t>(needed) <= capacity) {
            key.resize(start + static_cast<std::size_t>(needed));
            return;
        }
        capacity = static_cast<std::size_t>(needed);
    }
}

} // namespace pages
