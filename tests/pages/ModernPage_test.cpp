// The modern page as text: the tree in the source's order, text escaped
// once, nothing loaded from anywhere.
#include "pages/ModernPage.h"

#include "bookmarks/BookmarkFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses bookmark file text into a tree. The check is EXPECT because ASSERT can't be used in a
// function that returns a value; after a failed parse the test goes on with whatever the tree
// holds by then.
bookmarks::Folder Tree(const std::string& netscape)
{
    bookmarks::Folder tree;
    const errors::Error e = bookmarks::Parse(netscape, tree);
    EXPECT_FALSE(e) << e.detail;
    return tree;
}

// The page of `tree`, its pieces joined.
std::string Page(const linktree::Folder& tree, const pages::ModernPageSettings& settings)
{
    std::string page;
    for (const std::string& piece : pages::MakeModernPage(tree, settings))
        page += piece;
    return page;
}

// One News folder carries the cases: two links, a separator, a link with entities and a
// description, an empty folder, and a link without a title two folders further down. The hex bytes
// are the UTF-8 form of 朝日.
const std::string kFile =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n<DL><p>\n"
    "<DT><A HREF=\"https://top.example/\">Top</A>\n"
    "<DT><H3>News</H3>\n<DL><p>\n"
    "<DT><A HREF=\"https://nhk.example/\">NHK</A>\n"
    "<DT><A HREF=\"https://asahi.example/\">\xE6\x9C\x9D\xE6\x97\xA5</A>\n"
    "<HR>\n"
    "<DT><A HREF=\"https://itmedia.example/?a=1&amp;c=3\">ITmedia &amp;amp; &lt;b&gt;</A>\n"
    "<DD>A description\n"
    "<DT><H3>Empty</H3>\n<DL><p>\n</DL><p>\n"
    "<DT><H3>Deeper</H3>\n<DL><p>\n<DT><H3>Deepest</H3>\n<DL><p>\n"
    "<DT><A HREF=\"https://deep.example/\"></A>\n"
    "</DL><p>\n</DL><p>\n"
    "</DL><p>\n"
    "</DL><p>\n";

TEST(ModernPage, TheTreeInTheSourcesOrderWithSeparatorsAndEmptyFolders)
{
    // The settings are, in order, the title, the page's language, the link target and the function
    // that gives a link's icon. Here the target is empty and there is no icon function.
    const std::string page = Page(Tree(kFile), {"Bookmarks", "en", "", {}});
    // rfind with position 0 can match only at the very start, so a result of 0 means that the page
    // begins with this text.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
    EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
              std::string::npos);
    // The browser's order, not the sorted one: NHK, 朝日, the separator, ITmedia.
    const std::size_t nhk = page.find(">NHK</a>");
    const std::size_t asahi = page.find("\xE6\x9C\x9D\xE6\x97\xA5</a>");
    const std::size_t separator = page.find("<li class=\"s\" role=\"separator\"><hr></li>");
    // The file's "&amp;amp; &lt;b&gt;" reads as the title "&amp; <b>", and escaping that once
    // gives the file's form again. A second escape would give "&amp;amp;amp;", and a missing one
    // would leave a real <b> tag.
    const std::size_t itmedia = page.find("ITmedia &amp;amp; &lt;b&gt;</a>");
    // npos is the largest size_t, so checking the last position is enough: if an earlier text were
    // not found, its npos could not be less than the next position below.
    ASSERT_NE(itmedia, std::string::npos) << page;
    EXPECT_LT(nhk, asahi);
    EXPECT_LT(asahi, separator);
    EXPECT_LT(separator, itmedia);
    // Text is escaped once: the address links as the file holds it.
    EXPECT_NE(page.find("href=\"https://itmedia.example/?a=1&amp;c=3\""), std::string::npos);
    EXPECT_NE(page.find("<p class=\"d\">A description</p>"), std::string::npos);
    // An empty folder stays, with its count; folders nest.
    EXPECT_NE(page.find("<summary>Empty<span class=\"n\">0</span></summary>\n<ul>\n</ul>"), std::string::npos);
    const std::size_t deeper = page.find("<summary>Deeper");
    const std::size_t deepest = page.find("<summary>Deepest");
    EXPECT_LT(deeper, deepest);
    // A link without a title shows its address.
    EXPECT_NE(page.find("<span class=\"i0\"></span>https://deep.example/</a>"), std::string::npos);
    // The first level opens at once, deeper ones on demand.
    EXPECT_NE(page.find("<li><details open><summary>News"), std::string::npos);
    EXPECT_NE(page.find("<li><details><summary>Deeper"), std::string::npos);
}

TEST(ModernPage, LoadsNothingFromAnywhere)
{
    // Only one link gets an icon; the empty string stands for none. The page therefore has both
    // kinds of link, and a link without an icon must not produce an empty src, which the loop
    // below would reject.
    pages::ModernPageSettings settings{"T", "ja", "_blank", [](const linktree::Link& link) {
                                           return std::string(link.url == "https://nhk.example/"
                                                                  ? "data:image/png;base64,AAAA"
                                                                  : "");
                                       }};
    const std::string page = Page(Tree(kFile), settings);
    // Every src is the page's own data; every reference elsewhere is a link.
    for (std::size_t at = page.find("src="); at != std::string::npos; at = page.find("src=", at + 1))
        EXPECT_EQ(page.compare(at, 10, "src=\"data:"), 0) << page.substr(at, 40);
    // A linked style sheet, an imported one and a url() in a style are the other ways a page could
    // load something, so none of these texts may occur.
    EXPECT_EQ(page.find("<link "), std::string::npos);
    EXPECT_EQ(page.find("@import"), std::string::npos);
    EXPECT_EQ(page.find("url("), std::string::npos);
    // This content security policy makes the browser itself refuse whatever the page does not
    // expressly allow.
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(page.find("<img class=\"i\" alt=\"\" src=\"data:image/png;base64,AAAA\">NHK</a>"), std::string::npos);
    EXPECT_NE(page.find("target=\"_blank\""), std::string::npos);
    EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
}

TEST(ModernPage, EscapedText)
{
    // The input is plain text, so "&amp;" is escaped again rather than taken for an entity.
    // Control characters are dropped except tab, CR and LF. A zero byte needs the string built
    // with a length, as a plain literal would end there. The last row is two emoji with a joiner
    // between them, which must come through byte for byte.
    const struct {
        std::string in, out;
    } cases[] = {
        {"a & b", "a &amp; b"},
        {"&amp;", "&amp;amp;"},
        {"<script>\"x'</script>", "&lt;script&gt;&quot;x&#39;&lt;/script&gt;"},
        {std::string("ctrl\x01x\ttab\r\nline", 17), "ctrlx\ttab\r\nline"},
        {std::string("nul\0x", 5), "nulx"},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pages::EscapeText(c.in), c.out) << c.in;
}

TEST(ModernPage, FoldersAsDeepAsAFileAllowsAreWrittenWithoutRecursion)
{
    std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    // A writer that called itself for each folder would use a stack frame per level. The one link
    // lies in the innermost folder, and the file closes one list more than the depth, for the
    // outer <DL>.
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        file += "<DT><H3>f</H3>\n<DL><p>\n";
    file += "<DT><A HREF=\"https://x.example/\">x</A>\n";
    for (int i = 0; i < depth; ++i)
        file += "</DL><p>\n";
    file += "</DL><p>\n";
    const std::string page = Page(Tree(file), {"T", "en", "", {}});
    // "<details" does not match inside "</details>" because of the slash, so openings and closings
    // are counted apart. Each of the 5000 folders must give one of both.
    std::size_t opened = 0, closed = 0;
    for (std::size_t at = page.find("<details"); at != std::string::npos; at = page.find("<details", at + 1))
        ++opened;
    for (std::size_t at = page.find("</details>"); at != std::string::npos; at = page.find("</details>", at + 1))
        ++closed;
    EXPECT_EQ(opened, std::size_t(depth));
    EXPECT_EQ(closed, std::size_t(depth));
}

// A large page comes in pieces of about a mebibyte, each ending after a
// whole item; joined, they hold every link once and in order.
TEST(ModernPage, ALargePageComesInPiecesThatEndAtLineEnds)
{
    // The tree is built directly, without the parser. The reference to the folder stays usable
    // because nothing more is added to the root after it.
    linktree::Folder tree;
    linktree::Folder& folder = tree.AddFolder({.name = "Many"});
    // The anchor, the neutral mark and the title alone take about 75 bytes a link, so 30000 links
    // make some 2.2 million bytes. Two pieces of at most 1052671 bytes can't hold that, hence more
    // than two pieces below.
    const int count = 30000;
    for (int i = 0; i < count; ++i)
        folder.AddLink({.title = "link " + std::to_string(i), .url = "https://many.example/" + std::to_string(i)});
    const std::vector<std::string> pieces = pages::MakeModernPage(tree, {"T", "en", "", {}});
    ASSERT_GT(pieces.size(), 2u);
    std::string page;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Must be an ASSERT: back() on an empty string is undefined.
        ASSERT_FALSE(pieces[i].empty()) << i;
        EXPECT_EQ(pieces[i].back(), '\n') << i;
        // The last piece is whatever remains and has no lower limit. The others run from 1048576
        // to 1052671 bytes: the item that reaches the mark is still written whole, and the 4096
        // leave room for it.
        if (i + 1 < pieces.size()) {
            EXPECT_GE(pieces[i].size(), std::size_t(1) << 20) << i;
            EXPECT_LT(pieces[i].size(), (std::size_t(1) << 20) + 4096) << i;
        }
        page += pieces[i];
    }
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_TRUE(page.ends_with("</html>\n"));
    // Each search starts behind the link found before, so a link out of order is not found. The
    // closing quote in the pattern keeps link 1 from matching link 10.
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::string link = "<a href=\"https://many.example/" + std::to_string(i) + "\">";
        const std::size_t next = page.find(link, at);
        ASSERT_NE(next, std::string::npos) << i;
        at = next + link.size();
    }
    // Nothing after the last link starts the list again, as a piece given out twice would.
    EXPECT_EQ(page.find("<a href=\"https://many.example/0\">", at), std::string::npos);
}

} // namespace
