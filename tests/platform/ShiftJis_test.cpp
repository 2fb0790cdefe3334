#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftJis, BackslashAndTildeAreAscii)
{
    EXPECT_EQ(sjis::FromUtf8("\\~"), "\\~");
    EXPECT_EQ(sjis::ToUtf8("\x5C\x7E"), "\\~");
}

TEST(ShiftJis, JapaneseConvertsToCodePage932)
{
    EXPECT_EQ(sjis::FromUtf8("表"), "\x95\x5C");
    EXPECT_EQ(sjis::FromUtf8("ｶﾅ"), "\xB6\xC5"); // half-width katakana stay single bytes
    EXPECT_EQ(sjis::FromUtf8("・"), "\x81\x45");
    EXPECT_EQ(sjis::ToUtf8("\x83\x5C\x83\x74\x83\x67"), "ソフト");
}

TEST(ShiftJis, CharactersOutsideTheCodePageBecomeReferences)
{
    EXPECT_EQ(sjis::FromUtf8("café"), "caf&#233;");
    EXPECT_EQ(sjis::FromUtf8("😀"), "&#128512;");
}

TEST(ShiftJis, EveryNameSurvivesTheRoundTrip)
{
    for (const char* name : {"é", "😀 smile", "ソフト表と😀とcafé", "plain", "a&b", "~\\"}) {
        EXPECT_EQ(sjis::ToUtf8(sjis::FromUtf8(name)), name) << name;
    }
}

TEST(ShiftJis, ReferencesToCodePageCharactersStayText)
{
    // "&#65;" is "A", which the code page holds: a name that really contains
    // the six characters "&#65;" keeps them.
    EXPECT_EQ(sjis::ToUtf8("&#65;"), "&#65;");
    EXPECT_EQ(sjis::ToUtf8("&#233;"), "é");
    EXPECT_EQ(sjis::ToUtf8("&#;&#x41;&#99999999;"), "&#;&#x41;&#99999999;");
}

TEST(ShiftJis, FileNamesFromOldArchivesAreTakenAsTheyStand)
{
    const std::string sjisBytes = "\x95\x5C.url";
    EXPECT_FALSE(sjis::IsValidUtf8(sjisBytes));
    EXPECT_EQ(sjis::FromFileName(sjisBytes), sjisBytes);
    EXPECT_EQ(sjis::FromFileName("表.url"), sjisBytes);
    // Neither UTF-8 nor Shift-JIS: each stray byte becomes U+FFFD.
    EXPECT_EQ(sjis::FromFileName("a\xFF"), "a&#65533;");
}

} // namespace
