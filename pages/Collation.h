// The collation that orders the scan list: case-insensitive, of the user's
// locale, ignoring no character.
#pragma once

#include <string>
#include <string_view>

struct UCollator;

namespace pages {

// The locale of the user's collation: LC_ALL, else LC_COLLATE, else LANG,
// without its encoding and modifier; Japanese when that is C, POSIX or unset.
std::string CollationLocale();

// That collation. Letter case makes no difference; spaces and punctuation
// count like every other character.
class Collator {
public:
    // Opens the collation of CollationLocale(); when ICU cannot open that
    // one, the root collation, and usesRoot() tells so.
    Collator();
    ~Collator();
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    const std::string& locale() const { return m_locale; }
    bool usesRoot() const { return m_usesRoot; }

    // The sort key of a text, appended to `key` with its closing zero byte:
    // texts sort as their keys compare byte by byte.
    void AppendSortKey(std::u16string_view text, std::string& key) const;

private:
    std::string m_locale;
    bool m_usesRoot = false;
    UCollator* m_collator = nullptr;
};

} // namespace pages
