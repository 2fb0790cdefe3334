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

TEST(ShiftJis, AFileNameAsUtf8KeepsWhatItSaysAsText)
{
    const struct {
        std::string name, utf8;
    } cases[] = {
        {"&#9731; snow \xF0\x9F\x98\x80", "&#9731; snow \xF0\x9F\x98\x80"}, // UTF-8 as it stands
        {"\x95\x5C &#233;.url", "表 &#233;.url"},                                // Shift-JIS converted
        {"a\xFF", "a\xEF\xBF\xBD"},                                            // neither: U+FFFD
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sjis::FileNameToUtf8(c.name), c.utf8) << c.name;
}

// Bytes below 0x80 are themselves both ways, beside double-byte characters
// too (the converter alone would swap 0x1A, 0x1C and 0x7F).
TEST(ShiftJis, BytesBelow0x80AreThemselvesBothWays)
{
    const std::string hyo = "\x95\x5C"; // 表
    for (int b = 1; b < 0x80; ++b) {
        const std::string c(1, static_cast<char>(b));
        for (const std::string& ansi : {c, hyo + c + hyo, c + "\xB1"}) {
            const std::string utf8 = sjis::ToUtf8(ansi);
            ASSERT_EQ(sjis::FromUtf8(utf8), ansi) << b;
            ASSERT_EQ(sjis::FromUtf16(sjis::ToUtf16(ansi)), ansi) << b;
        }
        ASSERT_EQ(sjis::ToUtf8(c), c) << b;
        ASSERT_EQ(sjis::ToUtf16(c), std::u16string(1, static_cast<char16_t>(b))) << b;
    }
}

TEST(ShiftJis, ConversionsOfCodePage932)
{
    const struct {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"表ソ能", "\x95\x5C\x83\x5C\x94\x5C"},
        {"ｱｲ", "\xB1\xB2"},                       // half-width katakana stay single bytes
        {"～∥￢", "\x81\x60\x81\x61\x81\xCA"},     // the code page's own forms
        {"\\~", "\\~"},
        {"é😀", "&#233;&#128512;"},
        {"a\x7F\x1A\x1C", "a\x7F\x1A\x1C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(sjis::FromUtf8(c.utf8), c.ansi);
        EXPECT_EQ(sjis::ToUtf8(c.ansi), c.utf8);
    }
    // A lead byte with nothing after it decodes to a substitute; the bytes
    // before it stay.
    const std::string lone = sjis::ToUtf8("a\x95");
    EXPECT_EQ(lone.substr(0, 1), "a");
    EXPECT_EQ(lone.find('\x95'), std::string::npos);
    EXPECT_TRUE(sjis::IsValidUtf8(lone));
    EXPECT_FALSE(sjis::IsValidShiftJis("a\x95"));
    EXPECT_TRUE(sjis::IsValidShiftJis("a\x95\x5C\x7F"));
}

} // namespace
