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

// Sort keys of that collation. Letter case makes no difference; spaces and
// punctuation count like every other character.
class SortKeys {
public:
    // Opens the collation of CollationLocale().
    SortKeys();
    ~SortKeys();
    SortKeys(const SortKeys&) = delete;
    SortKeys& operator=(const SortKeys&) = delete;

    const std::string& locale() const { return m_locale; }

    // Appends the sort key of a Shift-JIS text to `out`, its terminating zero
    // byte included, so that keys compare as byte strings.
    void Append(std::string_view ansi, std::string& out);

private:
    std::string m_locale;
    UCollator* m_collator = nullptr;
};

} // namespace favorites
