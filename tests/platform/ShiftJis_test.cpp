#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <random>

namespace {

// The converter as the program sets it up: windows-31j without
// fallbacks, a character the code page lacks written as a decimal reference,
// bytes that are no character decoded as substitutes.
class Reference {
public:
    Reference()
    {
        UErrorCode err = U_ZERO_ERROR;
        m_encoder = ucnv_open("windows-31j", &err);
        m_decoder = ucnv_open("windows-31j", &err);
        ucnv_setFallback(m_encoder, false);
        ucnv_setFallback(m_decoder, false);
        ucnv_setFromUCallBack(m_encoder, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr,
                              nullptr, &err);
        ucnv_setToUCallBack(m_decoder, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                            &err);
    }
    ~Reference()
    {
        ucnv_close(m_encoder);
        ucnv_close(m_decoder);
    }
    std::string Encode(std::u16string_view text)
    {
        std::string out(text.size() * 12 + 16, '\0');
        UErrorCode err = U_ZERO_ERROR;
        ucnv_resetFromUnicode(m_encoder);
        const int32_t n = ucnv_fromUChars(m_encoder, out.data(), static_cast<int32_t>(out.size()),
                                          text.data(), static_cast<int32_t>(text.size()), &err);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }
    std::u16string Decode(std::string_view bytes)
    {
        std::u16string out(bytes.size() + 1, u'\0');
        UErrorCode err = U_ZERO_ERROR;
        ucnv_resetToUnicode(m_decoder);
        const int32_t n = ucnv_toUChars(m_decoder, out.data(), static_cast<int32_t>(out.size()),
                                        bytes.data(), static_cast<int32_t>(bytes.size()), &err);
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

private:
    UConverter* m_encoder = nullptr;
    UConverter* m_decoder = nullptr;
};

std::string Utf8Of(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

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

bool IsAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The converter swaps a few control codes (U+001A is 0x7F, 0x1A is U+001C);
// a text of ASCII alone is taken byte for byte from UTF-8 and back.
TEST(ShiftJis, EveryCharacterOfTheBmpConvertsAsTheConverterDoes)
{
    Reference reference;
    for (UChar32 c = 0; c <= 0xFFFF; ++c) {
        if (U_IS_SURROGATE(c))
            continue;
        const std::u16string text{static_cast<char16_t>(c), u'x', static_cast<char16_t>(c)};
        const std::string expected = reference.Encode(text);
        ASSERT_EQ(sjis::FromUtf16(text), expected) << c;
        const std::string utf8 = Utf8Of(text);
        ASSERT_EQ(sjis::FromUtf8(utf8), IsAscii(utf8) ? utf8 : expected) << c;
        // Beside a character of the code page, the converter's way counts.
        const std::u16string mixed = text + u"\u8868";
        ASSERT_EQ(sjis::FromUtf8(Utf8Of(mixed)), reference.Encode(mixed)) << c;
    }
}

TEST(ShiftJis, EveryByteAndEveryPairDecodesAsTheConverterDecodes)
{
    Reference reference;
    for (int first = 0; first < 0x100; ++first) {
        for (int second = -1; second < 0x100; ++second) {
            // A byte alone, and a byte with every byte after it; "~" after
            // that, so that nothing is cut short.
            std::string bytes(1, static_cast<char>(first));
            if (second >= 0)
                bytes.push_back(static_cast<char>(second));
            bytes.push_back('~');
            if (bytes.find("&#") != std::string::npos)
                continue; // references have their own rule
            if (IsAscii(bytes)) {
                ASSERT_EQ(sjis::ToUtf8(bytes), bytes);
                bytes += "\x95\x5C"; // beside a character of the code page
            }
            const std::u16string expected = reference.Decode(bytes);
            ASSERT_EQ(sjis::ToUtf16(bytes), expected) << first << " " << second;
            ASSERT_EQ(sjis::ToUtf8(bytes), Utf8Of(expected)) << first << " " << second;
            // And the lone first byte at the very end.
            const std::string lone = std::string("\x95\x5C") + bytes[0];
            ASSERT_EQ(sjis::ToUtf16(lone), reference.Decode(lone)) << first;
        }
    }
}

TEST(ShiftJis, MixedTextsConvertAsByWayOfTheConverter)
{
    Reference reference;
    const char16_t alphabet[] = u"aZ09 &#;~\\\u3042\u30A2\u30FC\u8868\uFF71\uFF21\u00E9\u00A5\u2016\u301C"
                                u"\uFF5E\u2225\uFFE2\u0080\u00A0\uF8F0\uE000";
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            text.push_back(alphabet[random() % (sizeof alphabet / sizeof alphabet[0] - 1)]);
            if (random() % 16 == 0)
                text += u"\U0001F600";
        }
        const std::string ansi = reference.Encode(text);
        ASSERT_EQ(sjis::FromUtf16(text), ansi);
        ASSERT_EQ(sjis::FromUtf8(Utf8Of(text)), ansi);
        // Back: the converter's characters, then the references resolved.
        const std::u16string back = sjis::ToUtf16(ansi);
        EXPECT_EQ(sjis::ToUtf8(ansi), Utf8Of(back));
        if (ansi.find("&#") == std::string::npos && !IsAscii(ansi)) {
            EXPECT_EQ(back, reference.Decode(ansi));
        }
    }
}

} // namespace
