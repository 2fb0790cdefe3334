// Page text: what a title, folder name or URL becomes in the pages. Text is
// text (markup characters escaped, whatever follows them), each character
// that Shift-JIS lacks is a reference (the invisible ones too), the controls
// HTML cannot carry are left out, and only a Favorites shortcut's title is
// cut, at 255 bytes counted as the original counted them.
#include "pages/PageNames.h"

#include "platform/ShiftJis.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::Sjis;

std::string Repeat(std::string_view text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

linktree::Link Bookmark(std::string_view title, std::string_view url = "https://example.com/")
{
    linktree::Link link;
    link.title = title;
    link.url = url;
    return link;
}

linktree::Link Shortcut(std::string_view fileName)
{
    linktree::Link link;
    link.fileName = fileName;
    return link;
}

TEST(PageText, TextIsTextAndEveryCharacterShiftJisLacksIsAReference)
{
    struct Case {
        const char* text; // UTF-8
        const char* page; // the page text, as UTF-8 for the Japanese in it
    };
    const Case cases[] = {
        // Text that looks like a reference or markup stays text.
        {"&amp; &lt;b&gt; x", "&amp;amp; &amp;lt;b&amp;gt; x"},
        {"caf\xC3\xA9 &#233; &hearts;", "caf&#233; &amp;#233; &amp;hearts;"},
        {"<script>\"Q&A\"</script> 'x'", "&lt;script&gt;&quot;Q&amp;A&quot;&lt;/script&gt; 'x'"},
        {"?lang=ja&region=1&copy=2", "?lang=ja&amp;region=1&amp;copy=2"},
        // Invisible characters are written, never dropped: the zero-width
        // joiner of a family, the emoji variation selector, direction marks,
        // an override, an isolate, the zero-width space and non-joiner, and
        // the tag characters of a subdivision flag.
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "&#128104;&#8205;&#128105;"},
        {"\xE2\x9D\xA4\xEF\xB8\x8F", "&#10084;&#65039;"},
        {"a\xE2\x80\x8F" "b\xE2\x80\x8E", "a&#8207;b&#8206;"},
        {"\xE2\x80\xAE" "abc\xE2\x80\xAC", "&#8238;abc&#8236;"},
        {"\xE2\x81\xA7x\xE2\x81\xA9", "&#8295;x&#8297;"},
        {"a\xE2\x80\x8B" "b\xE2\x80\x8C" "c", "a&#8203;b&#8204;c"},
        {"\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xBF",
         "&#127988;&#917607;&#917602;&#917631;"},
        // Right-to-left text and Korean, which Shift-JIS lacks.
        {"\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", "&#1593;&#1585;&#1576;&#1610;"},
        // Japanese stays Japanese.
        {"ニュース＆天気", "ニュース＆天気"},
        // The controls HTML cannot carry are left out; tab, CR and LF stay.
        {"ctrl\x01x\x1F\x7F", "ctrlx\x7F"},
        {"a\tb\r\nc", "a\tb\r\nc"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pages::PageText(c.text), Sjis(c.page)) << c.text;
}

TEST(PageText, UnescapingGivesTheTextBackForTheSortOrder)
{
    for (const char* text : {"&amp; &lt;b&gt; &quot;x&quot;", "a&b<c>\"d\"", "&#233; & &amp;amp;", "plain"}) {
        EXPECT_EQ(pages::UnescapeMarkup(pages::EscapeMarkup(text)), text) << text;
        EXPECT_EQ(pages::EscapeMarkup(text).find_first_of("<>\""), std::string::npos) << text;
    }
    // The writer's own references stay references.
    EXPECT_EQ(pages::UnescapeMarkup(pages::PageText("caf\xC3\xA9 &")), "caf&#233; &");
}

TEST(PageUrl, WhatShiftJisLacksIsPercentEncodedInvisibleCharactersToo)
{
    EXPECT_EQ(pages::PageUrl("https://e.example/a\xE2\x80\x8D" "b?q=\xEF\xB8\x8F"),
              "https://e.example/a%E2%80%8Db?q=%EF%B8%8F");
    EXPECT_EQ(pages::PageUrl("https://\xE4\xBE\x8B.jp/?a=1&b=&#233;"), Sjis("https://例.jp/?a=1&b=&#233;"));
}

TEST(PageTitle, ABookmarksTitleIsWholeInEveryScript)
{
    for (const std::string& title : {Repeat("あ", 2000), Repeat("한국어", 300), Repeat("عربي", 300),
                                     Repeat("&amp;", 300), Repeat("\xF0\x9F\x91\xA8\xE2\x80\x8D", 200)}) {
        const AnsiString page = pages::PageTitle(Bookmark(title));
        EXPECT_EQ(page, pages::PageText(title));
        EXPECT_EQ(sjis::ToUtf8(pages::UnescapeMarkup(page)), title);
    }
    // No title: the URL stands for it, as text.
    EXPECT_EQ(pages::PageTitle(Bookmark("  ", "https://x.example/?a=1&b=2")), "https://x.example/?a=1&amp;b=2");
}

TEST(PageTitle, AShortcutsTitleIsCutAt255BytesCountedAsTheOriginalCountedThem)
{
    struct Case {
        std::string name; // the file name, UTF-8
        std::string title; // the pages' title before escaping, UTF-8
    };
    const Case cases[] = {
        // Two bytes a character: 127 of them, the 128th would straddle the cut.
        {Repeat("あ", 200) + ".url", Repeat("あ", 127)},
        // One byte a character the code page lacks (the original's "?").
        {Repeat("한", 300) + ".url", Repeat("한", 255)},
        {Repeat("ع", 300) + ".url", Repeat("ع", 255)},
        {Repeat("\xF0\x9F\x98\x80", 300), Repeat("\xF0\x9F\x98\x80", 255)},
        // Half-width katakana is one byte.
        {Repeat("ｱ", 300), Repeat("ｱ", 255)},
        // A markup character counts one byte, however long its escape; the
        // cut never ends inside one.
        {"x" + Repeat("&", 300), "x" + Repeat("&", 254)},
        {Repeat("a", 254) + "あ", Repeat("a", 254)},
        {Repeat("a", 253) + "あ.url", Repeat("a", 253) + "あ"},
        // The first ".url" goes before the cut.
        {"a.url.url", "a.url"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pages::PageTitle(Shortcut(c.name)), pages::PageText(c.title)) << c.name;
    // A Shift-JIS name of an old archive: its own bytes, escaped, cut whole.
    const AnsiString sjisName = Sjis("表&" + Repeat("ソ", 200));
    EXPECT_EQ(pages::PageTitle(Shortcut(sjisName)), Sjis("表&amp;" + Repeat("ソ", 126)));
}

TEST(PageFolderName, NamesAreTextAndASlashIsFullWidth)
{
    linktree::Folder root;
    const linktree::Folder& bookmark = root.AddFolder({.name = "<tag> & \"q\" A/B"});
    EXPECT_EQ(pages::PageFolderName(bookmark), Sjis("&lt;tag&gt; &amp; &quot;q&quot; A／B"));
    const linktree::Folder& onDisk = root.AddFolder({.name = "R&D", .fileName = "R&D", .path = "/x/R&D"});
    EXPECT_EQ(pages::PageFolderName(onDisk), "R&amp;D");
}

} // namespace
