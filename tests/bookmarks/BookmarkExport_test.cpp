// The export of a bookmark tree as a Netscape bookmark file, from a
// Favorites folder or a bookmark file.
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/FavoritesTree.h"

#include "bookmarks/BookmarkTesting.h"
#include "favorites/ScanList.h"
#include "support/ErrorPrinting.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

namespace {

using favorites::ScanList;
using testing_support::ReadFile;
using testing_support::ShortcutFile;
using testing_support::TempDir;

// Gives a file a modification time.
void Touch(const std::string& path, std::time_t when)
{
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The scan list of a Favorites folder, with its folders, as an export scans it.
ScanList Scanned(const std::string& root)
{
    ScanList list;
    EXPECT_EQ(favorites::ScanFolder(root, list, {}, {}, true), errors::Error{});
    return list;
}

// The tree that the export of a Favorites folder writes.
bookmarks::Folder FavoritesTreeOf(const std::string& root)
{
    return bookmarks::FavoritesTree(Scanned(root), sjis::FromFileName(root).size());
}

std::string Export(const bookmarks::Folder& tree, std::size_t* linksOut = nullptr)
{
    std::size_t links = 0;
    std::string text = bookmarks::ExportText(tree, links);
    if (linksOut)
        *linksOut = links;
    return text;
}

// The export of a Favorites folder.
std::string ExportFavorites(const std::string& root, std::size_t* links = nullptr)
{
    return Export(FavoritesTreeOf(root), links);
}

TEST(BookmarkExport, AFavoritesFolderAsTheFileEveryBrowserImports)
{
    TempDir dir;
    const std::string fav = dir.makeDir("fav");
    testing_support::WriteWorkedExampleTree(fav);
    // No URL: no link; a folder of such files only is an empty folder, as
    // is one with nothing at all.
    dir.writeFile("fav/memo.txt", "not a shortcut");
    dir.writeFile("fav/Empty/desktop.ini", "[.ShellClassInfo]\r\n");
    dir.makeDir("fav/Tools/Old");
    Touch(fav + "/Top.url", 1000000001);
    Touch(fav + "/Links/News.url", 1000000002);
    Touch(fav + "/Tools/Editor.url", 1000000003);
    Touch(fav + "/Tools/Web/Mail.url", 1000000004);
    Touch(fav + "/Empty", 1000000010);
    Touch(fav + "/Links", 1000000011);
    Touch(fav + "/Tools", 1000000012);
    Touch(fav + "/Tools/Old", 1000000013);
    Touch(fav + "/Tools/Web", 1000000014);

    std::size_t links = 0;
    // In the pages' order; the Links folder, where Internet Explorer keeps
    // the links of its toolbar, as the toolbar.
    EXPECT_EQ(ExportFavorites(fav, &links),
              "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
              "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
              "<TITLE>Bookmarks</TITLE>\n"
              "<H1>Bookmarks</H1>\n"
              "<DL><p>\n"
              "    <DT><A HREF=\"top.html\" ADD_DATE=\"1000000001\" LAST_MODIFIED=\"1000000001\">Top</A>\n"
              "    <DT><H3 ADD_DATE=\"1000000010\" LAST_MODIFIED=\"1000000010\">Empty</H3>\n"
              "    <DL><p>\n"
              "    </DL><p>\n"
              "    <DT><H3 ADD_DATE=\"1000000011\" LAST_MODIFIED=\"1000000011\" PERSONAL_TOOLBAR_FOLDER=\"true\">Links</H3>\n"
              "    <DL><p>\n"
              "        <DT><A HREF=\"news.html\" ADD_DATE=\"1000000002\" LAST_MODIFIED=\"1000000002\">News</A>\n"
              "    </DL><p>\n"
              "    <DT><H3 ADD_DATE=\"1000000012\" LAST_MODIFIED=\"1000000012\">Tools</H3>\n"
              "    <DL><p>\n"
              "        <DT><A HREF=\"editor.html\" ADD_DATE=\"1000000003\" LAST_MODIFIED=\"1000000003\">Editor</A>\n"
              "        <DT><H3 ADD_DATE=\"1000000013\" LAST_MODIFIED=\"1000000013\">Old</H3>\n"
              "        <DL><p>\n"
              "        </DL><p>\n"
              "        <DT><H3 ADD_DATE=\"1000000014\" LAST_MODIFIED=\"1000000014\">Web</H3>\n"
              "        <DL><p>\n"
              "            <DT><A HREF=\"mail.html\" ADD_DATE=\"1000000004\" LAST_MODIFIED=\"1000000004\">Mail</A>\n"
              "        </DL><p>\n"
              "    </DL><p>\n"
              "</DL><p>\n");
    EXPECT_EQ(links, 4u);
}

TEST(BookmarkExport, ATitleIsDecodedOnceAndWrittenAsTheFileGaveIt)
{
    // The text "&#9731;" in a title (written "&amp;#9731;") stays text: it
    // is no snowman, and a title outside Shift-JIS keeps its characters.
    bookmarks::Folder tree;
    ASSERT_FALSE(bookmarks::Parse("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>"
                                  "<DT><A HREF=\"http://a/\">&amp;#9731; and &#9731; caf\xC3\xA9</A></DL>",
                                  tree));
    const std::string text = Export(tree);
    EXPECT_NE(text.find(">&amp;#9731; and \xE2\x98\x83 caf\xC3\xA9</A>"), std::string::npos) << text;
}

TEST(BookmarkExport, ATimeBefore1970IsWrittenAsNoTime)
{
    TempDir dir;
    const std::string fav = dir.makeDir("fav");
    const std::string old = dir.writeFile("fav/old.url", ShortcutFile("http://old/"));
    Touch(old, -86400);
    EXPECT_NE(ExportFavorites(fav).find("<DT><A HREF=\"http://old/\" ADD_DATE=\"0\" LAST_MODIFIED=\"0\">old</A>"),
              std::string::npos);
}

TEST(BookmarkExport, TextsInUtf8EscapedForHtml)
{
    TempDir dir;
    const std::string fav = dir.makeDir("fav");
    dir.writeFile("fav/Q&A \"x\" <b>.url", ShortcutFile("https://q.example/?a=1&b=\"2\""));
    dir.writeFile("fav/R&D <1>/Café 日本.url", ShortcutFile("https://r.example/"));
    const std::string text = ExportFavorites(fav);
    EXPECT_NE(text.find("<DT><A HREF=\"https://q.example/?a=1&amp;b=&quot;2&quot;\" ADD_DATE=\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\">Q&amp;A &quot;x&quot; &lt;b&gt;</A>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\">R&amp;D &lt;1&gt;</H3>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\">Café 日本</A>\n"), std::string::npos) << text;
}

TEST(BookmarkExport, ABookmarkFileExportedKeepsItsDatesAndWholeTitles)
{
    std::string longTitle(300, 'x');
    const bookmarks::Folder tree = bookmarks_testing::Parsed(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><p><DT><A HREF=\"u1\" ADD_DATE=\"1234567890\">dated</A>"
        "<DT><A HREF=\"u2\">undated</A><DT><A HREF=\"u3\">" + longTitle + "</A></DL>");
    const std::string text = Export(tree);
    EXPECT_NE(text.find("<DT><A HREF=\"u1\" ADD_DATE=\"1234567890\">dated</A>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<DT><A HREF=\"u2\">undated</A>\n"), std::string::npos) << text;
    EXPECT_NE(text.find(">" + longTitle + "</A>\n"), std::string::npos) << text;

    // Chromium counts microseconds from 1601.
    const std::string chromium = Export(bookmarks_testing::Parsed(testing_support::kChromiumBookmarks));
    EXPECT_NE(chromium.find("men\xC3\xBC?a=1&amp;b=2\" ADD_DATE=\"1700526400\">Café Menü</A>"), std::string::npos)
        << chromium;
}

TEST(BookmarkExport, ExportedAndReadBackGivesThePagesOfTheFavoritesFolder)
{
    std::vector<testing_support::ShortcutTree> trees;
    for (const testing_support::BookmarkFixture& fixture : testing_support::BookmarkFixtures())
        trees.push_back(fixture.favorites);
    trees.push_back({{"Top.url", "top.html"}, {"Links/News.url", "news.html"},
                     {" Sub/x.url", "x.html"}, {"X Y/y.url", "y.html"}, {"X/Y/z.url", "z.html"},
                     {"R&D <1>/Q \"&\" A.url", "https://q.example/?a=1&b=2"}});
    for (const testing_support::ShortcutTree& favorites : trees) {
        TempDir dir;
        const std::string fav = dir.makeDir("fav");
        bookmarks_testing::WriteFavorites(favorites, fav);
        const std::string text = ExportFavorites(fav);
        const bookmarks::Folder tree = bookmarks_testing::Parsed(text);
        for (const int layout : {0, 1, 2}) {
            const bookmarks_testing::Pages expected = bookmarks_testing::FavoritesPages(favorites, layout);
            ASSERT_EQ(bookmarks_testing::LinkLines(expected.list), favorites.size());
            EXPECT_TRUE(bookmarks_testing::TreePages(tree, layout) == expected) << text << "layout " << layout;
        }
    }
}

TEST(BookmarkExport, WrittenWholeOrNotAtAll)
{
    TempDir dir;
    const std::string fav = dir.makeDir("fav");
    testing_support::WriteWorkedExampleTree(fav);
    const bookmarks::Folder tree = FavoritesTreeOf(fav);
    const std::string target = dir.writeFile("bookmarks.html", "old");

    EXPECT_EQ(bookmarks::Export(tree, target), errors::Error{});
    EXPECT_EQ(ReadFile(target), Export(tree));
    EXPECT_EQ(testing_support::EntryCount(dir.path()), 2u); // no temporary file left

    const std::string nowhere = dir / "missing/bookmarks.html";
    EXPECT_EQ(bookmarks::Export(tree, nowhere),
              errors::Fail(errors::Kind::CreateFailed, ENOENT, nowhere));

    // Nothing with a URL, however many folders: nothing written.
    const std::string other = dir.makeDir("other");
    dir.writeFile("other/memo.txt", "no shortcut");
    dir.makeDir("other/Empty");
    const std::string none = dir / "none.html";
    EXPECT_EQ(bookmarks::Export(FavoritesTreeOf(other), none),
              errors::Fail(errors::Kind::NoLinks, 0, none));
    EXPECT_FALSE(testing_support::FileExists(none));
}

} // namespace
