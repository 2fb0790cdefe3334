/*
 * Checks the exact text that the fragment builders return for headings, index entries and link
 * lines, and the placeholder replacement on its own. The Fragments cases start from the default
 * settings, change the templates or names in question, and compare the result with its fixed parts
 * and closing line break. In headings and index entries "[@]" stands for the finished link; link
 * lines use "[@URL]", "[@TITLE]" and "[@TARGET]". Inserted values are not searched again. URLs are
 * escaped on the way in, names are expected to be escaped already, and settings go in unchanged.
 */
#include "pages/Fragments.h"
#include "support/Settings.h"

#include "platform/ShiftJis.h"
#include "pages/Request.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>


namespace {

using testing_support::DefaultPageSettings;

using pages::PageSettings;
using testing_support::Sjis;


struct ReplaceCase {
    const char* text;
    const char* placeholder;
    const char* value;
    const char* expected;
};

// After a match the search goes on behind the inserted value, so a value that holds the
// placeholder cannot cause an endless loop.
TEST(ReplacePlaceholder, ReplacesLeftToRightWithoutSearchingInsertedText)
{
    // In "[[@]@]]" the match starts at the second bracket. Taking it out joins the first bracket
    // to the rest and gives "[@]]", which again contains the placeholder but is behind the search
    // by then.
    const ReplaceCase cases[] = {
        {"no placeholder", "[@]", "X", "no placeholder"},
        {"a[@]b", "[@]", "X", "aXb"},
        {"[@]b[@]", "[@]", "X", "XbX"},
        {"[@][@]", "[@]", "", ""},
        {"a[@]b", "[@]", "[@]", "a[@]b"},          // value holding the placeholder stays
        {"[@]", "[@]", "[@][@]", "[@][@]"},
        {"[[@]@]]", "[@]", "", "[@]]"},            // a match formed around the value is not searched
        {"[@URL][@url]", "[@URL]", "u", "u[@url]"}, // case-sensitive
        {"", "[@]", "X", ""},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(pages::ReplacePlaceholder(c.text, c.placeholder, c.value), c.expected)
            << c.text << " / " << c.value;
}

TEST(ReplacePlaceholder, IgnoresDoubleByteBoundaries)
{
    // The substitution compares bytes: "[" as the second byte of "ー" (0x81 0x5B)
    // still starts a match.
    const AnsiString text = Sjis("ー") + "@]";
    // Makes sure that the conversion gave the two bytes this case depends on; otherwise the next
    // check would prove nothing.
    ASSERT_EQ(text, "\x81[@]");
    // The first byte of the character is left standing alone before the X, which is the accepted
    // result of comparing bytes.
    EXPECT_EQ(pages::ReplacePlaceholder(text, "[@]", "X"), "\x81X");
}

// Shows what is added around the templates: a BR before a heading, a BR and line break after
// headings, side entries and link lines, and a middle dot before and a bare line break after a top
// entry.
TEST(Fragments, WorkedExamples)
{
    const PageSettings s = DefaultPageSettings();
    EXPECT_EQ(pages::MakeHeading(s, "Tools"),
              "<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"Tools\">Tools</A></FONT></B><BR>\r\n");
    EXPECT_EQ(pages::MakeSideIndexEntry(s, "Tools", "Tools", ""),
              "<FONT SIZE=2><A HREF=\"link.html#Tools\" TARGET=\"right\">Tools</A></FONT><BR>\r\n");
    // The side entry's dot stands inside the FONT tag, as it goes in together with the link. The
    // top entry's dot stands before the whole template. The shown text is short while the address
    // keeps the full name.
    EXPECT_EQ(pages::MakeSideIndexEntry(s, "Web", "Tools Web", pages::kMiddleDot),
              Sjis("<FONT SIZE=2>・<A HREF=\"link.html#Tools Web\" TARGET=\"right\">Web</A></FONT><BR>\r\n"));
    EXPECT_EQ(pages::MakeTopIndexEntry(s, "Tools"),
              Sjis("・<FONT SIZE=2><A HREF=\"link.html#Tools\" TARGET=\"right\">Tools</A></FONT>\r\n"));
    EXPECT_EQ(pages::MakeLinkLine(s, "Example", "x.html"),
              "<A HREF=\"x.html\" TARGET=\"_blank\">Example</A><BR><FONT SIZE=2>x.html</FONT><BR>\r\n");
}

// Without a placeholder the name, title and URL have nowhere to go and are dropped; no link is
// added by other means.
TEST(Fragments, TemplateWithoutPlaceholderGivesOnlyTheFixedParts)
{
    PageSettings s = DefaultPageSettings();
    s.detail.strMFORMAT = "<HR>";
    s.detail.strIMFORMAT = "<I>";
    s.detail.strLFORMAT = "<P>";
    EXPECT_EQ(pages::MakeHeading(s, "Tools"), "<BR><HR><BR>\r\n");
    EXPECT_EQ(pages::MakeSideIndexEntry(s, "Tools", "Tools", ""), "<I><BR>\r\n");
    EXPECT_EQ(pages::MakeTopIndexEntry(s, "Tools"), Sjis("・<I>\r\n"));
    EXPECT_EQ(pages::MakeLinkLine(s, "t", "u"), "<P><BR>\r\n");
}

TEST(Fragments, EmptyIndexFormatInBothLayouts)
{
    PageSettings s = DefaultPageSettings();
    s.detail.strIMFORMAT.clear();
    // The prefix is part of the value put in for "[@]", so it disappears with the placeholder. The
    // dot of the top entry below is a fixed part and stays.
    EXPECT_EQ(pages::MakeSideIndexEntry(s, "Web", "Tools Web", pages::kMiddleDot), "<BR>\r\n");
    EXPECT_EQ(pages::MakeTopIndexEntry(s, "Tools"), Sjis("・\r\n"));
}

TEST(Fragments, DoubledPlaceholderIsReplacedTwice)
{
    PageSettings s = DefaultPageSettings();
    s.detail.strMFORMAT = "[@]|[@]";
    s.detail.strIMFORMAT = "[@]|[@]";
    s.detail.strLFORMAT = "[@URL] [@URL] [@TITLE] [@TITLE] [@TARGET] [@TARGET]";
    EXPECT_EQ(pages::MakeHeading(s, "A"), "<BR><A NAME=\"A\">A</A>|<A NAME=\"A\">A</A><BR>\r\n");
    const AnsiString link = Sjis("・<A HREF=\"link.html#T W\" TARGET=\"right\">W</A>");
    // Each of the two placeholders brings its own dot here, whereas the top entry has a single dot
    // in front of both links.
    EXPECT_EQ(pages::MakeSideIndexEntry(s, "W", "T W", pages::kMiddleDot),
              link + "|" + link + "<BR>\r\n");
    const AnsiString top = "<A HREF=\"link.html#T\" TARGET=\"right\">T</A>";
    EXPECT_EQ(pages::MakeTopIndexEntry(s, "T"), Sjis("・") + top + "|" + top + "\r\n");
    EXPECT_EQ(pages::MakeLinkLine(s, "t", "u"), "u u t t _blank _blank<BR>\r\n");
}

TEST(Fragments, PlaceholdersInsideValues)
{
    PageSettings s = DefaultPageSettings();
    // A folder named "[@]" is inserted once, unchanged.
    EXPECT_EQ(pages::MakeHeading(s, "[@]"),
              "<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"[@]\">[@]</A></FONT></B><BR>\r\n");
    EXPECT_EQ(pages::MakeTopIndexEntry(s, "[@]"),
              Sjis("・<FONT SIZE=2><A HREF=\"link.html#[@]\" TARGET=\"right\">[@]</A></FONT>\r\n"));

    s.detail.strLFORMAT = "[@URL]|[@TITLE]|[@TARGET]";
    struct Case {
        const char* title;
        const char* url;
        const char* target;
        const char* expected;
    };
    // Were the values put in one after another, the URL "u[@TITLE]" would end up as "ut". The
    // cases hide each placeholder in some other value to rule that out, whichever order were used.
    const Case cases[] = {
        // One pass over the template: no value is searched again.
        {"t", "u[@URL]", "_blank", "u[@URL]|t|_blank"},
        {"t", "u[@TITLE]", "_blank", "u[@TITLE]|t|_blank"},
        {"t", "u[@TARGET]", "_blank", "u[@TARGET]|t|_blank"},
        {"t[@TARGET]", "u", "_blank", "u|t[@TARGET]|_blank"},
        {"t[@URL]", "u", "_blank", "u|t[@URL]|_blank"},
        {"t", "u", "x[@URL][@TITLE]", "u|t|x[@URL][@TITLE]"},
        {"t", "u", "", "u|t|"}, // empty target
    };
    for (const Case& c : cases) {
        s.detail.strTARGET = c.target;
        EXPECT_EQ(pages::MakeLinkLine(s, c.title, c.url), AnsiString(c.expected) + "<BR>\r\n")
            << c.title << " " << c.url << " " << c.target;
    }
}

// A replacement that started over after each match, or searched the inserted URL, would take far
// too long at this size.
TEST(Fragments, ManyPlaceholdersAndLongValuesTakeOnePass)
{
    // 100,000 placeholders in the template, and a URL of 400,000 "[@TITLE]":
    // each is put in once, and the URL stays as it is.
    PageSettings s = DefaultPageSettings();
    std::string format;
    for (int i = 0; i < 100000; ++i)
        format += "[@TITLE]";
    s.detail.strLFORMAT = format + "[@URL]";
    std::string url = "http://x/?q=";
    for (int i = 0; i < 400000; ++i)
        url += "[@TITLE]";
    const AnsiString line = pages::MakeLinkLine(s, "ab", url);
    // 100,000 titles of 2 bytes, the URL of 3,200,012 bytes, and 6 bytes for the closing BR and
    // line break: 3,400,018 in all. The URL has no character that needs escaping, so its length
    // does not change.
    EXPECT_EQ(line.size(), 100000 * 2 + url.size() + 6);
    EXPECT_EQ(line.substr(0, 4), "abab");
    // The URL begins right after the 200,000 bytes of titles.
    EXPECT_EQ(line.substr(200000, url.size()), url);
}

// The attribute belongs to the template and not to the value, so an empty target leaves TARGET
// with empty quotes.
TEST(Fragments, EmptyTargetLeavesEmptyAttributeInDefaultLinkLine)
{
    PageSettings s = DefaultPageSettings();
    s.detail.strTARGET.clear();
    EXPECT_EQ(pages::MakeLinkLine(s, "Example", "x.html"),
              "<A HREF=\"x.html\" TARGET=\"\">Example</A><BR><FONT SIZE=2>x.html</FONT><BR>\r\n");
}

// Placeholders are matched by exact case, and each template knows just its own: "[@]" means
// nothing in a link line, nor does "[@URL]" in a heading.
TEST(Fragments, LowerCasePlaceholderStays)
{
    PageSettings s = DefaultPageSettings();
    s.detail.strLFORMAT = "[@url] [@Title] [@target] [@]";
    EXPECT_EQ(pages::MakeLinkLine(s, "t", "u"), "[@url] [@Title] [@target] [@]<BR>\r\n");
    s.detail.strMFORMAT = "[@URL]";
    EXPECT_EQ(pages::MakeHeading(s, "A"), "<BR>[@URL]<BR>\r\n");
}

TEST(Fragments, LinkFileNameAsTypedAndTemplateLineBreaksPass)
{
    PageSettings s = DefaultPageSettings();
    // The spaces stay in the address. The builders do not trim this name, though a run trims it
    // when it checks which files it will write.
    s.listFile = " link.html ";
    // The template's own line break does not replace the fixed one, so the top entry ends with two
    // in a row.
    s.detail.strIMFORMAT = "<LI>\r\n[@]\r\n";
    EXPECT_EQ(pages::MakeSideIndexEntry(s, "A", "A", ""),
              "<LI>\r\n<A HREF=\" link.html #A\" TARGET=\"right\">A</A>\r\n<BR>\r\n");
    EXPECT_EQ(pages::MakeTopIndexEntry(s, "A"),
              Sjis("・<LI>\r\n<A HREF=\" link.html #A\" TARGET=\"right\">A</A>\r\n\r\n"));
}

// Escaping is split: the caller hands over names and titles as finished page text, and the link
// line escapes the URL. Escaping a title here as well would turn its "&lt;" into "&amp;lt;".
TEST(Fragments, UrlsAreEscapedAndNamesGoInAsPageText)
{
    const PageSettings s = DefaultPageSettings();
    // The title is page text already; the URL is escaped as it goes in.
    EXPECT_EQ(pages::MakeLinkLine(s, "&lt;script&gt;&quot;Q&amp;A&quot;", "http://x/?a=1&b=\"<>\""),
              "<A HREF=\"http://x/?a=1&amp;b=&quot;&lt;&gt;&quot;\" TARGET=\"_blank\">"
              "&lt;script&gt;&quot;Q&amp;A&quot;</A><BR>"
              "<FONT SIZE=2>http://x/?a=1&amp;b=&quot;&lt;&gt;&quot;</FONT><BR>\r\n");
    // An ampersand of a URL is escaped even where it reads like a reference.
    EXPECT_EQ(pages::MakeLinkLine(s, "Q&amp;A", "a.html?x=1&amp;y=2&#233;"),
              "<A HREF=\"a.html?x=1&amp;amp;y=2&amp;#233;\" TARGET=\"_blank\">Q&amp;A</A><BR>"
              "<FONT SIZE=2>a.html?x=1&amp;amp;y=2&amp;#233;</FONT><BR>\r\n");

    // A heading name as page text: NAME and HREF carry the same text.
    const AnsiString safe = "a&quot;&lt;b&gt;&amp;c";
    EXPECT_EQ(pages::MakeHeading(s, safe), "<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"" + safe
                                               + "\">" + safe + "</A></FONT></B><BR>\r\n");
    // The shown text and the anchor are separate arguments, and both must arrive already escaped.
    EXPECT_EQ(pages::MakeSideIndexEntry(s, "&lt;b&gt;", safe, ""),
              "<FONT SIZE=2><A HREF=\"link.html#" + safe
                  + "\" TARGET=\"right\">&lt;b&gt;</A></FONT><BR>\r\n");
    EXPECT_EQ(pages::MakeTopIndexEntry(s, safe),
              Sjis("・<FONT SIZE=2><A HREF=\"link.html#") + safe + "\" TARGET=\"right\">" + safe
                  + "</A></FONT>\r\n");
}

// Templates, targets and the list file name come from the user's settings and may hold markup on
// purpose, so even quotes and angle brackets pass unchanged, unlike those of a URL.
TEST(Fragments, OwnSettingsGoInAsTheyAre)
{
    PageSettings s = DefaultPageSettings();
    s.detail.strFRAME2 = "r\"<x>";
    s.detail.strTARGET = "<t>";
    s.listFile = "l<\">.html";
    EXPECT_EQ(pages::MakeTopIndexEntry(s, "A"),
              Sjis("・<FONT SIZE=2><A HREF=\"l<\">.html#A\" TARGET=\"r\"<x>\">A</A></FONT>\r\n"));
    EXPECT_EQ(pages::MakeLinkLine(s, "t", "u"),
              "<A HREF=\"u\" TARGET=\"<t>\">t</A><BR><FONT SIZE=2>u</FONT><BR>\r\n");
}

} // namespace
