/*
 * Checks that the searches for "/" and "/ " in Shift-JIS entry text match only where a character
 * starts, first on hand-made texts with known positions, then against the character-wise searches
 * of ansi on random texts.
 */
#include "favorites/EntryText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(EntryText, FindsOnlyWhereACharacterStarts)
{
    const struct {
        std::string text;
        std::size_t slash, separator;
    } cases[] = {
        {"R/Tools/ a.url", 1, 7},
        {"R/ Sub/ x.url", 1, 6},
        {"\x83\x5C/ \x95\x5C", 2, 2},     // ソ and 表 end in 0x5C
        {"\x81/ b", std::string::npos, std::string::npos}, // "/" taken by the lead byte
        {"\x88\x9F/ b", 2, 2},             // a second byte that could lead
        {"\x88\x9F\x81/ b/", 6, std::string::npos},
        {"abc", std::string::npos, std::string::npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(favorites::entrytext::Find(c.text, '/'), c.slash);
        EXPECT_EQ(favorites::entrytext::RFind(c.text, "/ "), c.separator);
    }
}

TEST(EntryText, AgreesWithTheCharacterWiseSearchesOfEveryText)
{
    const char alphabet[] = {'/', ' ', 'a', '\x5C', '\x40', '\x81', '\x9F', '\xE0', '\xFC', '\xA0'};
    // A fixed seed gives the same texts in every run, so a failure can be repeated. The lengths
    // run from 0 to 11, which includes the empty text.
    std::mt19937 random(3);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_EQ(favorites::entrytext::RFind(text, "/ "), ansi::RFindChar(text, "/ "));
        ASSERT_EQ(favorites::entrytext::RFind(text, "/"), ansi::RFindChar(text, "/"));
        // Steps by whole characters, so no search starts inside a two-byte one. The end of the
        // text is tried too, and the break leaves before a step past it.
        for (std::size_t from = 0; from <= text.size(); from = ansi::NextCharPos(text, from)) {
            ASSERT_EQ(favorites::entrytext::Find(text, '/', from), ansi::FindChar(text, "/", from));
            if (from == text.size())
                break;
        }
    }
}

} // namespace
