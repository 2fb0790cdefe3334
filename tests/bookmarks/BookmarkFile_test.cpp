// Reading bookmark files: what each browser's export gives, the tag soup
// that the Netscape format is, the Chromium JSON, and what is no bookmark
// file at all.
#include "bookmarks/BookmarkFile.h"

#include "bookmarks/BookmarkTesting.h"
#include "support/Environment.h"
#include "support/ErrorPrinting.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fstream>

#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

using bookmarks_testing::FavoritesPages;
using bookmarks_testing::Lines;
using bookmarks_testing::Parsed;
using bookmarks_testing::TreePages;
using testing_support::TempDir;

// The head for cases that are not about the encoding or the document type. Tests that need another
// charset, or no META at all, write their own.
constexpr std::string_view kDoctype = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";

TEST(BookmarkFile, EveryBrowserExportGivesThePagesOfTheSameFavoritesTree)
{
    // Chromium's roots by their English names.
    const testing_support::ScopedEnv english("LC_ALL", "C.UTF-8");
    // The pages built from a browser's export must equal those built from a real Favorites folder
    // with the same contents, so the folder's pages serve as the expected value.
    for (const testing_support::BookmarkFixture& fixture : testing_support::BookmarkFixtures()) {
        const bookmarks::Folder tree = Parsed(fixture.file);
        EXPECT_EQ(tree.LinkCount(), fixture.favorites.size()) << fixture.browser;
        for (const int layout : {0, 1, 2}) {
            const bookmarks_testing::Pages fromFavorites = FavoritesPages(fixture.favorites, layout);
            // Both checks guard the comparison below: two runs that failed, or that gave no links,
            // would compare equal and prove nothing.
            ASSERT_EQ(fromFavorites.kind, errors::Kind::None);
            ASSERT_EQ(bookmarks_testing::LinkLines(fromFavorites.list), fixture.favorites.size());
            // Compared inside EXPECT_TRUE, so a failure names the browser and the layout.
            EXPECT_TRUE(TreePages(tree, layout) == fromFavorites) << fixture.browser << " layout " << layout;
        }
    }
}

TEST(BookmarkFile, EachExportReadInTheOrderOfTheFile)
{
    // Chromium's JSON roots take their names from the locale, so it is fixed for the test. The
    // lines below read "folder path|title|URL", with an empty path for a link at the top level.
    const testing_support::ScopedEnv english("LC_ALL", "C.UTF-8");
    // A folder's own bookmarks first, then its folders: every folder one
    // group. The toolbar leads the first-level folders, as in the browser.
    EXPECT_EQ(Lines(Parsed(testing_support::kFirefoxExport)),
              (std::vector<std::string>{
                  "|Recent Tags|place:parent=menu________&queryType=1&sort=12&maxResults=10",
                  "|Firefox|https://www.mozilla.org/ja/firefox/",
                  "Bookmarks Toolbar|Share|javascript:void(open('https://share.example/?u='+encodeURIComponent(location.href)))",
                  "Bookmarks Toolbar|Most Visited|place:type=6&sort=14&maxResults=10",
                  "Bookmarks Toolbar/Tools|Editor|https://tools.example/editor",
                  "Bookmarks Toolbar/Tools/Web|Mail|https://mail.example/",
                  "ニュース|Q&A '今日'|https://news.example.jp/list?cat=1&page=2",
                  "ニュース|トップ|https://news.example.jp/",
                  "Other Bookmarks|Other|https://other.example/",
              }));
    EXPECT_EQ(Lines(Parsed(testing_support::kChromeExport)),
              (std::vector<std::string>{
                  "|Loose|https://loose.example/",
                  "Bookmarks bar|Rock & Roll '80s|https://search.example/?q=a&lang=ja",
                  "Bookmarks bar|Title|javascript:(function(){alert(document.title)})()",
                  "Bookmarks bar/日本語のフォルダ|ホーム|https://www.example.jp/",
                  "Bookmarks bar/日本語のフォルダ/ソフト|表計算|https://soft.example.jp/dl?id=3&os=linux",
                  "Saved|Old|https://old.example/",
              }));
    // The bar keeps its Japanese name despite the English locale, because an HTML export carries
    // the names of its folders as text.
    EXPECT_EQ(Lines(Parsed(testing_support::kEdgeExport)),
              (std::vector<std::string>{
                  "|MSN|https://msn.example/ja-jp",
                  "お気に入りバー|Bing & more|https://www.bing.com/search?q=zelk&form=QBLH",
                  "お気に入りバー/仕事|It's the wiki|https://intra.example/wiki?page=Main&action=view",
                  "お気に入りバー/仕事|Hi|javascript:alert('hi')",
              }));
    // The tree holds the texts as the file means them; characters outside
    // Shift-JIS become references in the pages' titles, percent-encoded
    // UTF-8 in their URLs.
    const bookmarks::Folder chromium = Parsed(testing_support::kChromiumBookmarks);
    // The sizes are asserted first, since the lines after this index into both vectors.
    ASSERT_EQ(chromium.folders().size(), 2u);
    ASSERT_EQ(chromium.folders()[0]->links().size(), 1u);
    EXPECT_EQ(chromium.folders()[0]->links()[0].title, "Café Menü");
    // The references are decimal code points: é is U+00E9, 233, and ü is U+00FC, 252.
    EXPECT_EQ(pages::PageTitle(chromium.folders()[0]->links()[0]), "Caf&#233; Men&#252;");
    EXPECT_EQ(chromium.folders()[0]->links()[0].url, "https://xn--caf-dma.example/menü?a=1&b=2");
    // The two UTF-8 bytes of ü, C3 BC, become %C3%BC. The "&" is still bare at this stage; PageUrl
    // does not escape for HTML.
    EXPECT_EQ(pages::PageUrl(chromium.folders()[0]->links()[0].url),
              "https://xn--caf-dma.example/men%C3%BC?a=1&b=2");
    // Both rules in one address: 天気 exists in Shift-JIS and becomes its bytes 93 56 8B 43, while ☃
    // does not and becomes the percent-encoded UTF-8 bytes E2 98 83.
    EXPECT_EQ(pages::PageUrl("https://example.jp/天気/☃"), "https://example.jp/\x93\x56\x8b\x43/%E2%98%83");
    EXPECT_EQ(Lines(Parsed(testing_support::kChromiumBookmarks)),
              (std::vector<std::string>{
                  "|Ελληνικά|https://greek.example/",
                  "Bookmarks bar|Café Menü|https://xn--caf-dma.example/men%C3%BC?a=1&b=2",
                  "Bookmarks bar/日本語|天気 & 地図|https://weather.example.jp/?area=tokyo&days=7",
                  "Mobile bookmarks|Phone|javascript:void(0)",
              }));
}

// The Netscape format as the tag soup it is: each case a list of the file
// (after its document type) and the lines it gives, in the order of the file.
// Control characters, written as they are (as Firefox writes them) or as
// references, are kept as every other reader keeps them; "&#0;" is no
// character. What Firefox writes beside a link's address is kept too.
TEST(BookmarkFile, ANetscapeFileKeepsControlCharactersAndWhatFirefoxWritesBesideTheAddress)
{
    // A folder reads "[name]", a link "title <url>", both followed by the date added and the date
    // modified, "-" where there is none. The "+" line holds what stands beside the address, with
    // SHORTCUTURL as the keyword. In the title "&#0;" vanishes between y and z, while "&#0000001;"
    // is character 1 despite its zeros.
    EXPECT_EQ(bookmarks_testing::TreeLines(Parsed(
                  "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                  "<DT><H3>F&#x1f;\x02</H3>\n<DL><p>\n"
                  "<DT><A HREF=\"https://x.example/?a=&#1;&amp;b\" SHORTCUTURL=\"kw\" LAST_CHARSET=\"EUC-JP\""
                  " TAGS=\"a,b &amp; c\" ICON_URI=\"https://x.example/favicon.ico\">ctrl&#1;x\x01y&#0;z&#0000001;</A>\n"
                  "</DL><p>\n</DL><p>\n")),
              (std::vector<std::string>{
                  "[F\x1F\x02] -/-",
                  "  ctrl\x01x\x01yz\x01 <https://x.example/?a=\x01&b> -/-",
                  "  + tags=a,b & c keyword=kw icon=https://x.example/favicon.ico charset=EUC-JP",
              }));
}

// These lines follow the file's own order, so the toolbar stands after ニュース here, although the
// pages put it first. "=" begins a description and "----" is a separator. In the second file the
// link with LAST_MODIFIED alone reads "-/5", and an ADD_DATE of "x", being no number, counts as no
// date.
TEST(BookmarkFile, ANetscapeFileGivesRolesDatesDescriptionsAndSeparators)
{
    // Firefox's own form: the toolbar and the other bookmarks marked on their
    // <H3>, dates on <H3> and <A>, a <DD> after the item it describes (a
    // folder's between its <H3> and its <DL>), <HR> between items; the
    // "place:" queries are links like any other; an icon's address is kept.
    EXPECT_EQ(bookmarks_testing::TreeLines(Parsed(testing_support::kFirefoxExport)),
              (std::vector<std::string>{
                  "Recent Tags <place:parent=menu________&queryType=1&sort=12&maxResults=10> 1700000000/1700000000",
                  "Firefox <https://www.mozilla.org/ja/firefox/> 1700000010/1700000010",
                  "+ tags= keyword= icon=https://www.mozilla.org/favicon.ico charset=",
                  "----",
                  "[ニュース] 1700000020/1700000030",
                  "= 日々の記事",
                  "  Q&A '今日' <https://news.example.jp/list?cat=1&page=2> 1700000040/1700000040",
                  "  = Questions & answers",
                  "  トップ <https://news.example.jp/> 1700000050/1700000050",
                  "[Bookmarks Toolbar] toolbar 1700000060/1700000070",
                  "  Share <javascript:void(open('https://share.example/?u='+encodeURIComponent(location.href)))> "
                  "1700000080/1700000080",
                  "  Most Visited <place:type=6&sort=14&maxResults=10> 1700000090/1700000090",
                  "  [Tools] 1700000100/1700000110",
                  "    Editor <https://tools.example/editor> 1700000120/1700000120",
                  "    ----",
                  "    [Web] 1700000130/1700000140",
                  "      Mail <https://mail.example/> 1700000150/1700000150",
                  "[Other Bookmarks] unfiled 1700000160/1700000170",
                  "  Other <https://other.example/> 1700000180/1700000180",
              }));
    // A description without an item before it describes nothing; one left
    // open ends at the next item; marks in any letter case; a mark that is
    // not "true" marks nothing.
    EXPECT_EQ(bookmarks_testing::TreeLines(Parsed(std::string(kDoctype) + "<DL><p><DD>stray"
                                                  "<DT><h3 personal_toolbar_folder=TRUE>Bar</h3><dd>bar text<DL><p>"
                                                  "<DT><A HREF=\"u\" LAST_MODIFIED=\"5\">t</A><DD>first line\nsecond"
                                                  "<HR><DT><A HREF=\"v\">w</A></DL><p>"
                                                  "<DT><H3 UNFILED_BOOKMARKS_FOLDER=\"false\" ADD_DATE=\"x\">Not</H3>"
                                                  "<DL><p></DL></DL>")),
              (std::vector<std::string>{
                  "[Bar] toolbar -/-",
                  "= bar text",
                  "  t <u> -/5",
                  "  = first line\nsecond",
                  "  ----",
                  "  w <v> -/-",
                  "[Not] -/-",
              }));
}

TEST(BookmarkFile, NetscapeTagSoupIsReadAsBrowsersReadIt)
{
    // The body is put behind kDoctype before it is parsed; the first member tells in a failure
    // which case it was.
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> lines;
    };
    // Expected lines list a folder's own links before its subfolders, so "three", last in the
    // file, comes first in the second case. Folders of one name merge at the place of the first: F
    // gives one and three before X gives two. A link with an empty title takes its URL as title.
    // Blanks at the end of a name go only together with a line break: "\n  F  G \n" becomes "F
    // G", while "  two  spaces \n" keeps its leading blanks and "\tthree\t" both its tabs.
    const Case cases[] = {
        {"tags and attributes in any case",
         "<dl><p><Dt><h3 Add_Date=\"1\">Lower</h3><dL><p><dt><a hReF=\"https://a.example/\">a</A></Dl></dl>",
         {"Lower|a|https://a.example/"}},
        {"closing tags missing: no </A>, no </DL> at the end",
         "<DL><p><DT><H3>F</H3><DL><p><DT><A HREF=\"u1\">one\n<DT><A HREF=\"u2\">two\n</DL><p><DT><A HREF=\"u3\">three",
         {"|three|u3", "F|one|u1", "F|two|u2"}},
        {"the folder's list inside its <DT>, as Netscape wrote it",
         "<DL><p><DT><H3>F</H3><DL><p><DT><A HREF=\"u1\">one</A></DL><p></DT><DT><A HREF=\"u2\">two</A></DT></DL>",
         {"|two|u2", "F|one|u1"}},
        {"character references in titles and URLs",
         "<DL><p><DT><A HREF=\"https://x.example/?a=1&amp;b=2&#38;c=&#x33;\">Caf&eacute; &lt;b&gt; &#x41;&#66; &quot;q&quot;</A></DL>",
         {"|Café <b> AB \"q\"|https://x.example/?a=1&b=2&c=3"}},
        {"a folder name with references",
         "<DL><p><DT><H3>R&amp;D &#39;24</H3><DL><p><DT><A HREF=\"u\">t</A></DL></DL>",
         {"R&D '24|t|u"}},
        {"separators, descriptions and a folder's description left out",
         "<DL><p><DT><H3>F</H3>\n<DD>about F\n<DL><p><DT><A HREF=\"u1\">one</A>\n<DD>about one\n<HR><DT><A HREF=\"u2\">two</A></DL></DL>",
         {"F|one|u1", "F|two|u2"}},
        {"no URL, a blank one: no link; a place: query is one; blanks around a URL removed",
         "<DL><p><DT><A>none</A><DT><A HREF=\"\">empty</A><DT><A HREF=\"  \">blank</A>"
         "<DT><A HREF=\"Place:sort=8\">query</A><DT><A HREF=\" https://b.example/ \n\">kept</A></DL>",
         {"|query|Place:sort=8", "|kept|https://b.example/"}},
        {"a bookmarklet and other schemes are links",
         "<DL><p><DT><A HREF=\"javascript:alert(&quot;x&quot;)\">js</A><DT><A HREF=\"ftp://f.example/\">ftp</A>"
         "<DT><A HREF=\"mailto:a@b.example\">mail</A></DL>",
         {"|js|javascript:alert(\"x\")", "|ftp|ftp://f.example/", "|mail|mailto:a@b.example"}},
        {"an empty folder and a folder without its list give nothing",
         "<DL><p><DT><H3>Empty</H3><DL><p></DL><p><DT><H3>NoList</H3><DT><A HREF=\"u\">t</A></DL>",
         {"|t|u"}},
        {"two folders of one name in one folder are one",
         "<DL><p><DT><H3>F</H3><DL><p><DT><A HREF=\"u1\">one</A></DL><DT><H3>X</H3><DL><p><DT><A HREF=\"u2\">two</A></DL>"
         "<DT><H3>F</H3><DL><p><DT><A HREF=\"u3\">three</A></DL></DL>",
         {"F|one|u1", "F|three|u3", "X|two|u2"}},
        {"line breaks at the ends of a name removed with their blanks, other blanks kept; an empty title",
         "<DL><p><DT><H3>\n  F  G \n</H3><DL><p><DT><A HREF=\"u1\">  two  spaces \n</A><DT><A HREF=\"u2\"></A>"
         "<DT><H3> Sub</H3><DL><p><DT><A HREF=\"u3\">\tthree\t</A></DL></DL></DL>",
         {"F  G|  two  spaces|u1", "F  G|u2|u2", "F  G/ Sub|\tthree\t|u3"}},
        {"the top heading of the file is no folder",
         "<H1>Bookmarks Menu</H1><DL><p><DT><A HREF=\"u\">t</A></DL>",
         {"|t|u"}},
    };
    // EXPECT and not ASSERT, so that one wrong case does not hide the results of those after it.
    for (const Case& c : cases)
        EXPECT_EQ(Lines(Parsed(std::string(kDoctype) + c.body)), c.lines) << c.what;
}

TEST(BookmarkFile, DecodedTitlesAreEscapedAsAnyTitleInThePages)
{
    // A title is decoded, then escaped like a file name: a bare "&" becomes
    // "&amp;", markup cannot come in through a title, a folder name or a URL.
    const bookmarks::Folder tree = Parsed(
        std::string(kDoctype)
        + "<DL><p><DT><H3>&lt;i&gt;F&quot;</H3><DL><p>"
          "<DT><A HREF=\"https://x.example/?a=1&amp;b=&quot;&gt;&lt;script&gt;\">Q&amp;A &lt;script&gt;alert(1)&lt;/script&gt;</A>"
          "</DL></DL>");
    // The finished list page is searched, not the tree: the tree holds the decoded text, and the
    // escaping happens when the page is written.
    const std::string page = TreePages(tree, 0).list;
    // The folder's name appears twice, as an attribute value and as text. The quote must be
    // escaped at least in the attribute, where it would end the value.
    EXPECT_NE(page.find("<A NAME=\"&lt;i&gt;F&quot;\">&lt;i&gt;F&quot;</A>"), std::string::npos) << page;
    EXPECT_NE(page.find("<A HREF=\"https://x.example/?a=1&amp;b=&quot;&gt;&lt;script&gt;\" TARGET=\"_blank\">"
                        "Q&amp;A &lt;script&gt;alert(1)&lt;/script&gt;</A>"),
              std::string::npos)
        << page;
    // The checks above show that an escaped copy is there; this one shows that no raw copy stands
    // elsewhere on the page.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

TEST(BookmarkFile, AFolderOfManyBookmarksIsReadWhole)
{
    // libxml2 nests each <DT> left open in the one before: a long folder
    // goes far deeper than the parser's usual limit.
    std::string file(kDoctype);
    file += "<DL><p>\n<DT><H3>Long</H3>\n<DL><p>\n";
    // No item closes its <DT>, which is what makes the parser nest them, here 3000 deep.
    for (int i = 0; i < 3000; ++i)
        file += "    <DT><A HREF=\"https://x.example/" + std::to_string(i) + "\">t" + std::to_string(i) + "</A>\n";
    // The second folder checks the way back out: After has to come out at the top level, not
    // inside Long or lost behind it.
    file += "</DL><p>\n<DT><H3>After</H3>\n<DL><p>\n<DT><A HREF=\"https://after.example/\">after</A>\n</DL><p>\n</DL>\n";
    const std::vector<std::string> lines = Lines(Parsed(file));
    // 3000 links and the one in After. Asserted, because the next lines index the last two
    // entries.
    ASSERT_EQ(lines.size(), 3001u);
    EXPECT_EQ(lines[2999], "Long|t2999|https://x.example/2999");
    EXPECT_EQ(lines[3000], "After|after|https://after.example/");
}

TEST(BookmarkFile, EncodingUtf8WithoutMetaOrTheOneItsMetaNames)
{
    const std::string body = "<DL><p><DT><H3>日本語</H3><DL><p><DT><A HREF=\"u\">ページ</A></DL></DL>";
    const std::vector<std::string> expected = {"日本語|ページ|u"};
    // Without a META the bytes are taken as UTF-8.
    EXPECT_EQ(Lines(Parsed("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n" + body)), expected);
    // What an old Japanese browser wrote: Shift_JIS, named by its META.
    const std::string sjisFile =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\n"
        + sjis::FromUtf8(body);
    // Guards the test itself: if the bytes were valid UTF-8 too, a reader that ignored the META
    // might not be found out. The head is plain ASCII, which is the same in both encodings, so
    // converting the body alone is enough.
    ASSERT_FALSE(sjis::IsValidUtf8(sjisFile));
    EXPECT_EQ(Lines(Parsed(sjisFile)), expected);
}

// A byte that the declared encoding cannot read, a NUL, a file cut short:
// the parse reads on and every link after them is there.
TEST(BookmarkFile, AParseReadsOnPastWhatWouldHaveEndedItEarly)
{
    const std::string head = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n";
    // Builds the META line for one charset; cases without it test what happens when no encoding is
    // declared.
    const auto meta = [](const char* charset) {
        return std::string("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=") + charset
               + "\">\n";
    };
    // Put behind the damaged link in several cases: these three are lost if the parse stops at the
    // bad byte.
    const std::string three = "<DT><A HREF=\"http://1/\">one</A>\n<DT><A HREF=\"http://2/\">two</A>\n"
                              "<DT><A HREF=\"http://3/\">three</A>\n";
    // The NUL is added as a string of its own, since one inside a literal would end the text
    // there. In the UTF-8 case E9 announces a three-byte character, but the next byte starts 語, so
    // E9 alone becomes U+FFFD and 語 survives. The text "&amp;#0;" is no reference to character 0
    // and stays as "&#0;". An unknown charset is read as UTF-8, with the same replacement.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a NUL inside an address",
         head + "<DL><p><DT><A HREF=\"http://1/a" + std::string(1, '\0') + "b\">one</A>\n"
             "<DT><A HREF=\"http://2/\">two</A>\n<DT><A HREF=\"http://3/\">three</A>\n</DL>",
         {"|one|http://1/ab", "|two|http://2/", "|three|http://3/"}},
        {"references to the character 0",
         head + "<DL><p><DT><A HREF=\"http://1/a&#0;b&#x00;c\">o&#0;ne</A>\n<DT><A HREF=\"http://2/\">&amp;#0;</A>\n</DL>",
         {"|one|http://1/abc", "|&#0;|http://2/"}},
        {"Shift_JIS with a character of Windows' code page (87 40)",
         head + meta("Shift_JIS") + "<DL><p><DT><A HREF=\"http://1/\">\x87\x40 \x95\x5C</A>\n"
             "<DT><A HREF=\"http://2/\">two</A>\n</DL>",
         {"|① 表|http://1/", "|two|http://2/"}},
        {"a stray Latin-1 byte under UTF-7",
         head + meta("UTF-7") + "<DL><p><DT><A HREF=\"http://1/\">caf\xE9</A>\n" + three + "</DL>",
         {"|caf\uFFFD|http://1/", "|one|http://1/", "|two|http://2/", "|three|http://3/"}},
        {"UTF-8 with one invalid byte",
         head + meta("UTF-8") + "<DL><p><DT><A HREF=\"http://1/\">日本\xE9語</A>\n" + three + "</DL>",
         {"|日本\uFFFD語|http://1/", "|one|http://1/", "|two|http://2/", "|three|http://3/"}},
        {"UTF-8 with an invalid byte and no META",
         head + "<DL><p><DT><A HREF=\"http://1/\">日本\xE9</A>\n</DL>", {"|日本\uFFFD|http://1/"}},
        {"an encoding no one knows", head + meta("x-no-such") + "<DL><p><DT><A HREF=\"http://1/\">a\xFF</A></DL>",
         {"|a\uFFFD|http://1/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bookmarks::Folder tree;
        // Parse is called directly here, as the test needs the outcome with its warning and not
        // just the tree.
        const bookmarks::Outcome read = bookmarks::Parse(c.bytes, tree);
        ASSERT_FALSE(read);
        EXPECT_EQ(Lines(tree), c.lines);
        // A replaced or dropped character is no truncation and brings no warning.
        EXPECT_FALSE(read.warning);
    }
}

TEST(BookmarkFile, AFileCutShortIsReadAsFarAsItGoesWithAWarning)
{
    std::string whole = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>F</H3>\n<DL><p>\n";
    for (int i = 0; i < 100; ++i)
        whole += "<DT><A HREF=\"http://example.com/" + std::to_string(i) + "\">link " + std::to_string(i) + "</A>\n";
    whole += "</DL><p>\n</DL><p>\n";
    bookmarks::Folder tree;
    // The whole file first: it must give no warning, or the warnings for the cuts below would say
    // nothing.
    const bookmarks::Outcome read = bookmarks::Parse(whole, tree);
    ASSERT_FALSE(read);
    EXPECT_FALSE(read.warning);
    EXPECT_EQ(tree.LinkCount(), 100u);
    // Byte 3000 falls inside the address of link 61, after 61 whole links. Each closing line has 9
    // characters: without the last 9 the outer list stays open, and without the last 20 both lists
    // do and the final </A> is broken as well. All three cuts are warned about, however little is
    // missing.
    for (const std::size_t cut : {std::size_t(3000), whole.size() - 9, whole.size() - 20}) {
        SCOPED_TRACE(cut);
        bookmarks::Folder part;
        const bookmarks::Outcome cutRead = bookmarks::Parse(whole.substr(0, cut), part);
        ASSERT_FALSE(cutRead);
        // Parse gets bytes and no path, so just the kind is compared; the path is checked below,
        // where the file is read by name.
        EXPECT_EQ(cutRead.warning.kind, errors::Kind::Truncated);
        EXPECT_GT(part.LinkCount(), 0u);
    }
    // Through the file: the warning names it.
    TempDir dir;
    const std::string file = dir.writeFile("cut.html", whole.substr(0, 3000));
    const bookmarks::Outcome fileRead = bookmarks::ReadFile(file, tree);
    ASSERT_FALSE(fileRead);
    EXPECT_EQ(fileRead.warning, errors::Fail(errors::Kind::Truncated, 0, file));
}

// Folders nest as deep as a bookmark file may nest them, neither kind of file
// recursing on the stack; deeper is an error, not a crash.
TEST(BookmarkFile, DeepFoldersAreReadToTheLimitAndNoDeeper)
{
    // One link inside the given number of folders. The closing loop runs once more than the
    // opening one, for the outermost list, which belongs to no folder.
    const auto html = [](std::size_t depth) {
        std::string s = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>";
        for (std::size_t i = 0; i < depth; ++i)
            s += "<DT><H3>d</H3><DL><p>";
        s += "<DT><A HREF=\"http://x/\">x</A>";
        for (std::size_t i = 0; i <= depth; ++i)
            s += "</DL><p>";
        return s;
    };
    // The bookmark bar is itself the first folder, so the loop that opens the others starts at 1.
    // Each folder is closed by "]}", and the last "}}" ends the roots and the file.
    const auto json = [](std::size_t depth) {
        std::string s = "{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"name\": \"Bar\", \"children\": [";
        for (std::size_t i = 1; i < depth; ++i)
            s += "{\"type\": \"folder\", \"name\": \"d\", \"children\": [";
        s += "{\"type\": \"url\", \"name\": \"a\\u0000b\", \"url\": \"http://x/\"}";
        for (std::size_t i = 0; i < depth; ++i)
            s += "]}";
        return s + "}}";
    };
    for (const bool isJson : {false, true}) {
        SCOPED_TRACE(isJson ? "JSON" : "HTML");
        // Neither lambda captures anything, so both convert to the same type of function pointer,
        // which the conditional needs. A capture in either would stop this from compiling.
        const auto file = isJson ? json : html;
        bookmarks::Folder tree;
        // Exactly the limit must still be read, which together with the case of one more below
        // pins the boundary.
        ASSERT_FALSE(bookmarks::Parse(file(bookmarks::kMaxDepth), tree));
        EXPECT_EQ(tree.LinkCount(), 1u);
        favorites_testing::OrderedList list(pages::ScanList::Order::AsAdded);
        bookmarks_testing::Listed(tree, list);
        ASSERT_EQ(list.Count(), 1u);
        const pages::TShortcutEntry entry = pages::DecodeEntry(list.At(0));
        // The depth of an entry is the number of folders around it, so the full depth must arrive
        // in the pages' list and not just in the tree.
        EXPECT_EQ(entry.nDEPTH, static_cast<int>(bookmarks::kMaxDepth));
        // A NUL escaped in a JSON name is dropped, not a cut.
        EXPECT_EQ(entry.strTITLE, isJson ? "ab" : "x");
        // One past the limit tests the boundary. 100000 is far past it, deep enough to exhaust the
        // stack of a reader that called itself for each folder.
        for (const std::size_t deeper : {bookmarks::kMaxDepth + 1, std::size_t(100000)}) {
            bookmarks::Folder tooDeep;
            EXPECT_EQ(bookmarks::Parse(file(deeper), tooDeep).failure.kind, errors::Kind::TooDeep) << deeper;
        }
    }
}

// A file larger than memory allows is told as memory running out, before a
// parser that would abort or loop sees it.
TEST(BookmarkFile, MemoryRunningOutIsToldForEitherKind)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves a vast address range for its own use, so a limit near the current
    // size would stop it before the parser is tried.
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#endif
    // Both texts are built here in the parent, before any limit is set, so their own memory is
    // already counted when the child works out its allowance.
    std::string html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    std::string json = "{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"children\": [";
    while (html.size() < (24u << 20))
        html += "<DT><A HREF=\"http://example.com/\">a bookmark of some length</A>\n";
    while (json.size() < (24u << 20))
        json += "{\"type\": \"url\", \"name\": \"a bookmark\", \"url\": \"http://example.com/\"},";
    // The loop leaves a comma behind the last bookmark. The empty object completes the list, so
    // the JSON is well formed and memory is the one thing that can fail. The brackets then close
    // the children, the bar, the roots and the file.
    json += "{}]}}}";
    for (const std::string* bytes : {&html, &json}) {
        // Flushed before the fork, so the child does not start with a copy of output that is still
        // waiting in the buffers.
        std::fflush(nullptr);
        // The limit is set in a child, because it holds for a whole process and would starve the
        // rest of the tests.
        const pid_t child = ::fork();
        if (child == 0) {
            long pages = 0;
            // The first number in statm is the size of the process's address space in pages.
            std::ifstream("/proc/self/statm") >> pages;
            struct rlimit limit {};
            ::getrlimit(RLIMIT_AS, &limit);
            // The space in use now plus 64 MiB: with a text of 24 MiB the parse can start, but a
            // tree for all of it does not fit.
            limit.rlim_cur = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (64u << 20);
            ::setrlimit(RLIMIT_AS, &limit);
            // The verdict goes back as the exit status, 0 for the expected kind. _exit ends the
            // child at once; a return would let it run on through the remaining tests as a second
            // copy of the program.
            bookmarks::Folder tree;
            ::_exit(bookmarks::Parse(*bytes, tree).failure.kind == errors::Kind::OutOfMemory ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that was killed by a signal, as after an abort, has not exited normally and
        // fails the first half, whatever its status holds.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (bytes == &json ? "JSON" : "HTML");
    }
}

TEST(BookmarkFile, ChromiumRootsAsChromiumExportsThem)
{
    // Roots in any order in the file, the file's own names of the three
    // known roots not used (Chromium shows its own); another root by its
    // name; nodes of other kinds and members that are no nodes.
    const testing_support::ScopedEnv english("LC_ALL", "C.UTF-8");
    // The raw string keeps the JSON readable. "other" has no name of its own, two of its children
    // lack a usable type or URL, two are no objects at all, and one member of the roots is a plain
    // string.
    const std::string json = R"({"version": 1, "roots": {
        "synced": {"type": "folder", "name": "Mobile", "children": [{"type": "url", "name": "m", "url": "um"}]},
        "workspace": {"type": "folder", "name": "Work", "children": [{"type": "url", "name": "w", "url": "uw"}]},
        "other": {"type": "folder", "children": [
            {"type": "url", "name": "o", "url": "uo"},
            {"type": "separator", "name": "s", "url": "us"},
            {"type": "url", "name": "no url"},
            {"type": "url", "name": "place", "url": "place:x"},
            {"type": "folder", "name": "a/b", "children": [{"type": "url", "name": "1/2 .url", "url": "uab"}]},
            42, "text"]},
        "bookmark_bar": {"type": "folder", "name": "Bar", "children": []},
        "sync_transaction_version": "12"}})";
    // The contents of "other" stand at the top level, so its links have an empty path. The empty
    // bar gives no line, and the synced root is "Mobile bookmarks" and not the file's "Mobile". In
    // a folder's name "/" becomes the full-width "／", as "/" parts the folders of a path; the
    // title "1/2 .url" keeps its own.
    EXPECT_EQ(Lines(Parsed(json)), (std::vector<std::string>{
                                       "|o|uo",
                                       "|place|place:x",
                                       "a／b|1/2 .url|uab",
                                       "Mobile bookmarks|m|um",
                                       "Work|w|uw",
                                   }));
}

TEST(BookmarkFile, WhatIsNeitherKindIsNoBookmarkFile)
{
    // A list of links is not enough without the Netscape document type, nor is JSON whose roots
    // are no object or that is an array outside. The JSON with one brace missing is refused
    // outright, unlike a Netscape file cut short, which is read with a warning.
    const std::string notBookmarks[] = {
        "",
        "just some text\n",
        "<HTML><BODY><DL><DT><A HREF=\"u\">a link page</A></DL></BODY></HTML>",
        "<!DOCTYPE html>\n<DL><p><DT><A HREF=\"u\">t</A></DL>",
        "{}",
        "{\"roots\": 5}",
        "{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\"}}",
        "[{\"roots\": {}}]",
        "\x89PNG\r\n\x1A\n\0\0\0\rIHDR",
    };
    for (const std::string& bytes : notBookmarks) {
        bookmarks::Folder tree;
        EXPECT_EQ(bookmarks::Parse(bytes, tree).failure.kind, errors::Kind::NotBookmarks) << bytes;
    }

    // Files of either kind without a bookmark are bookmark files, empty ones.
    const std::string empty[] = {
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n</DL><p>\n",
        "<!doctype netscape-bookmark-file-1><dl><p><dt><hr></dl>",
        "\xEF\xBB\xBF  {\"roots\": {}}",
        "{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"name\": \"Bar\", \"children\": []}}}",
    };
    // Success with no links, which a caller can tell from the failures above. The document type
    // counts in any letter case, and a byte order mark and blanks may come before the JSON.
    for (const std::string& bytes : empty) {
        bookmarks::Folder tree;
        ASSERT_FALSE(bookmarks::Parse(bytes, tree)) << bytes;
        EXPECT_EQ(tree.LinkCount(), 0u) << bytes;
    }
}

TEST(BookmarkFile, ReadFileTellsAnUnreadableFileFromOneOfNeitherKind)
{
    TempDir dir;
    const std::string good = dir.writeFile("bookmarks.html", testing_support::kEdgeExport);
    // One tree serves all the reads in this test: the good file fills it with 4 links, and the
    // failing reads after it must leave those alone.
    bookmarks::Folder tree;
    ASSERT_EQ(bookmarks::ReadFile(good, tree).failure, errors::Error{});
    EXPECT_EQ(tree.LinkCount(), 4u);

    const std::string notes = dir.writeFile("notes.txt", "shopping list\n");
    const std::string missing = dir / "missing.html";
    const std::string folder = dir.makeDir("folder");
    // The system error is set where opening failed, ENOENT, and is 0 where the contents or the
    // kind of file were the reason. All three errors name the path.
    const struct {
        std::string path;
        errors::Error error;
    } cases[] = {
        {notes, errors::Fail(errors::Kind::NotBookmarks, 0, notes)},
        {missing, errors::Fail(errors::Kind::SourceUnreadable, ENOENT, missing)},
        {folder, errors::Fail(errors::Kind::NotARegularFile, 0, folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(bookmarks::ReadFile(c.path, tree).failure, c.error);
        EXPECT_EQ(tree.LinkCount(), 4u); // what was read before stays
    }
}

TEST(BookmarkFile, AFileThatMayNotBeReadIsUnreadable)
{
    TempDir dir;
    const std::string file = dir.writeFile("private.html", testing_support::kEdgeExport);
    // Mode 0000 takes the right to read from the owner too, so an ordinary user fails on a file of
    // his own.
    ASSERT_EQ(::chmod(file.c_str(), 0000), 0);
    // As root every file may be read: the reading is done as nobody.
    const pid_t child = ::fork();
    // The rights are given up in a child, since a process that has dropped them in full cannot
    // take them back for the tests that follow.
    if (child == 0) {
        // The order matters: the groups go while the process is still root, and the user ID last,
        // because without it the process may no longer change its groups. The first step that
        // fails ends the chain. 65534 is the usual ID of nobody; a run that is not root skips all
        // this and reads as itself.
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                                || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(100);
        bookmarks::Folder tree;
        // Kept as an error alone, so the comparison covers kind, system error and path together.
        const errors::Error read = bookmarks::ReadFile(file, tree);
        ::_exit(read == errors::Fail(errors::Kind::SourceUnreadable, EACCES, file) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Asserted first, since the exit status means something only for a child that ended by itself.
    ASSERT_TRUE(WIFEXITED(status));
    // 100 lies apart from the 0 and 1 of the verdict, so a system that does not let the process
    // change its IDs gives a skipped test and not a failed one.
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "cannot give up root's rights here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
