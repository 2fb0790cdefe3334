/*
 * Derives a locale name from the environment and opens an ICU collator for it, held by the object
 * from construction to destruction and used for each comparison.
 */
#include "favorites/Collation.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <stdexcept>

namespace favorites {
namespace {

// A variable set to an empty string counts as unset, so an empty LC_ALL falls through to
// LC_COLLATE.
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
    // "de_DE.UTF-8@euro" becomes "de_DE"; with neither mark, npos keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "ja";
    return name;
}

Collator::Collator() : m_locale(CollationLocale())
{
    UErrorCode err = U_ZERO_ERROR;
    m_collator = ucol_open(m_locale.c_str(), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("no collation for " + m_locale);
    // Secondary strength: accents count, letter case does not.
    ucol_setStrength(m_collator, UCOL_SECONDARY);
    ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &err);
    if (U_FAILURE(err)) {
        // The destructor does not run when a constructor throws, so the collator must be closed
        // here.
        ucol_close(m_collator);
        throw std::runtime_error("collation attributes refused");
    }
}

Collator::~Collator()
{
    ucol_close(m_collator);
}

int Collator::Compare(std::u16string_view a, std::u16string_view b) const
{
    // Explicit lengths, since a view need not end in a null.
    return ucol_strcoll(m_collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                        static_cast<int32_t>(b.size()));
}

} // namespace favorites
