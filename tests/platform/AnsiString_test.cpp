/*
 * Checks the byte-string helpers on Shift-JIS text, where the second byte of a character can have
 * the code of an ASCII one. Searching, trimming, replacing and cutting are each tried with such
 * characters, and most expected positions are byte offsets, not character counts.
 */
#include "platform/AnsiString.h"
#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

// ソ is 0x83 0x5C and 表 is 0x95 0x5C: their second byte is the backslash's code.
const AnsiString kSo = "\x83\x5C";
const AnsiString kHyo = "\x95\x5C";

TEST(AnsiString, SearchNeverStartsOnASecondByte)
{
    const AnsiString text = "a" + kSo + "b/ c";
    EXPECT_EQ(ansi::FindChar(text, "\\"), AnsiString::npos);
    EXPECT_EQ(ansi::FindChar(text, "/ "), 4u);
    // The character fills bytes 0 and 1, so the real backslashes are at 2 and 4, and the last one
    // is found.
    EXPECT_EQ(ansi::RFindChar(kHyo + "\\x\\", "\\"), 4u);
    EXPECT_EQ(ansi::RFindChar(kHyo, "\\"), AnsiString::npos);
}

TEST(AnsiString, LastCharacterIsWholeDoubleByteCharacter)
{
    EXPECT_FALSE(ansi::EndsWithChar("C:/" + kHyo, '\\'));
    EXPECT_TRUE(ansi::EndsWithChar("C:/x\\", '\\'));
    EXPECT_TRUE(ansi::EndsWithChar("/", '/'));
    EXPECT_FALSE(ansi::EndsWithChar("", '/'));
    EXPECT_EQ(ansi::LastCharPos("ab" + kSo), 2u);
}

TEST(AnsiString, TrimRemovesBytesUpToBlankOnly)
{
    EXPECT_EQ(ansi::Trim(" \t\r\n x y \x01"), "x y");
    const AnsiString ideographicSpace = sjis::FromUtf8("　");
    EXPECT_EQ(ansi::Trim(ideographicSpace + "a "), ideographicSpace + "a");
    EXPECT_EQ(ansi::Trim("   "), "");
}

TEST(AnsiString, ReplaceAllComparesBytesAndReplaceAllCharsCharacters)
{
    EXPECT_EQ(ansi::ReplaceAll("a\r\n\r\nb\r\n", "\r\n", "``"), "a````b``");
    EXPECT_EQ(ansi::ReplaceAll("\x83`x", "``", "\r\n"), "\x83`x");
    EXPECT_EQ(ansi::ReplaceAll("\x83``", "``", "\r\n"), "\x83\r\n");
    // A character whose second byte is 0x60 (the backtick) before a real pair.
    const AnsiString lead = "\x83\x60"; // ヂ
    // The first backtick code belongs to the character before it, which leaves a single backtick
    // and no pair to replace.
    EXPECT_EQ(ansi::ReplaceAllChars(lead + "`" + "x", "``", "\r\n"), lead + "`x");
    EXPECT_EQ(ansi::ReplaceAllChars("a```b", "``", "\r\n"), "a\r\n`b");
    EXPECT_EQ(ansi::ReplaceAllChars("````", "``", "\r\n"), "\r\n\r\n");
}

TEST(AnsiString, CutWholeDropsStraddlingCharacters)
{
    // A numeric reference counts as one character: a limit of 5 would end inside "&#233;", so only
    // "ab" stays, while 8 holds it whole.
    struct Case {
        AnsiString text;
        std::size_t limit;
        AnsiString expected;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc" + kSo, 4, "abc"},
        {"ab" + kSo, 4, "ab" + kSo},
        {"ab&#233;", 5, "ab"},
        {"ab&#233;", 8, "ab&#233;"},
        {"ab&#x;z", 4, "ab&#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi::CutWhole(c.text, c.limit), c.expected) << c.text;
}

} // namespace
