// The collation that orders the scan list: case-insensitive, of the user's
// locale, ignoring no character.
#pragma once

#include <string>
#include <string_view>

struct UCollator;

namespace favorites {

// The locale of the user's collation: LC_ALL, else LC_COLLATE, else LANG,
// without its encoding and modifier; Japanese when that is C, POSIX or unset.
std::string CollationLocale();

// That collation. Letter case makes no difference; spaces and punctuation
// count like every other character.
class Collator {
public:
    // Opens the collation of CollationLocale().
    Collator();
    ~Collator();
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    const std::string& locale() const { return m_locale; }

    // Compares two texts: below, at or above zero as `a` sorts before, with
    // or after `b`. The same order as the collation's sort keys of the two.
    int Compare(std::u16string_view a, std::u16string_view b) const;

private:
    std::string m_locale;
    UCollator* m_collator = nullptr;
};

} // namespace favorites
