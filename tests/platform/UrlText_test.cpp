/*
 * Checks that URLs given as UTF-16 or UTF-7 come out as Shift-JIS bytes, with characters outside
 * Shift-JIS as percent-encoded UTF-8.
 */
#include "platform/UrlText.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

using testing_support::Sjis;

namespace {

TEST(UrlText, CharactersOutsideShiftJisArePercentEncodedAsUtf8)
{
    // One literal is split before "b" because a hex escape takes in every hex digit after it. The
    // lone 0xD83D becomes U+FFFD, hence %EF%BF%BD.
    const struct {
        std::u16string url;
        std::string text;
    } cases[] = {
        {u"http://example.com/a?b=c&d=e#f", "http://example.com/a?b=c&d=e#f"},
        {u"http://x/caf\u00E9", "http://x/caf%C3%A9"},
        {u"http://x/\U0001F600", "http://x/%F0%9F%98%80"},
        {u"http://x/\u20AC", "http://x/%E2%82%AC"},
        // Characters that Shift-JIS holds keep their bytes.
        {u"http://例え.jp/表?q=αβ", Sjis("http://例え.jp/表?q=αβ")},
        {u"http://x/ｶﾅ", Sjis("http://x/ｶﾅ")},
        // A reference is text, and bytes below 0x80 are themselves.
        {u"http://x/?q=&#233;", "http://x/?q=&#233;"},
        {u"a\x1A\x1C\x7F" u"b", "a\x1A\x1C\x7F" "b"},
        // Half of a surrogate pair is no character.
        {std::u16string(u"x") + char16_t(0xD83D) + u"y", "x%EF%BF%BDy"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(urltext::FromUnicode(c.url), c.text);
    }
}

TEST(UrlText, Utf7AsWindowsWritesIt)
{
    const struct {
        // A run after "+" is base64 of UTF-16 units: "AOk" gives 0x00E9, "2D3eAA" the pair D83D
        // DE00. The "." in "+T4swSA.jp" ends its run and is kept.
        const char* utf7;
        // nullopt marks input that cannot be decoded; empty input gives an empty string instead.
        std::optional<std::string> text;
    } cases[] = {
        {"http://example.com/", "http://example.com/"},
        {"http://x/caf+AOk-", "http://x/caf%C3%A9"},
        {"http://example.gr/+A7EDsgOz-/+2D3eAA-", Sjis("http://example.gr/αβγ/") + "%F0%9F%98%80"},
        {"http://+T4swSA.jp/", Sjis("http://例え.jp/")},
        {"a+-b", "a+b"},
        {"http://x/~a?b=c&d", "http://x/~a?b=c&d"},
        {"http://x/+AH4-", "http://x/~"},
        {"http://x/a\\b", "http://x/a\\b"},
        {"http://+\xFF", std::nullopt},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Traces the input, since the expected text may be nullopt.
        SCOPED_TRACE(c.utf7);
        EXPECT_EQ(urltext::FromUtf7(c.utf7), c.text);
    }
}

} // namespace
