// The export of a bookmark tree as a Netscape bookmark file, from a
// Favorites folder or a bookmark file.
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "pages/FavoritesTree.h"

#include "bookmarks/BookmarkTesting.h"
#include "favorites/FavoritesTesting.h"
#include "support/ErrorPrinting.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

using ScanList = favorites_testing::OrderedList;
using testing_support::ReadFile;
using testing_support::ShortcutFile;
using testing_support::TempDir;

// Gives a file a modification time.
void Touch(const std::string& path, std::time_t when)
{
    // The first entry is the access time, the second the modification time; both get the same
    // whole second. The ASSERT works here because the function returns void, and on failure it
    // leaves this helper but not the test that called it.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The scan list of a Favorites folder, with its folders, as an export scans it.
ScanList Scanned(const std::string& root)
{
    ScanList list;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a list cannot do. A failed scan is reported and the test goes on with whatever the
    // list holds.
    EXPECT_EQ(favorites_testing::ScanFolder(root, list, {}, {}, true), errors::Error{});
    return list;
}

// The tree that the export of a Favorites folder writes.
bookmarks::Folder FavoritesTreeOf(const std::string& root)
{
    pages::RunObserver quiet;
    bookmarks::Folder tree;
    // The scan list is a temporary that is gone after this statement, while the tree is returned,
    // so the tree has to hold its own texts and not point into the list.
    EXPECT_EQ(pages::FavoritesTree(Scanned(root), quiet, tree), errors::Error{});
    return tree;
}

// A call with a Folder also finds bookmarks::Export by argument-dependent lookup. The second
// argument tells them apart: that one takes a path and writes a file, this one takes a pointer for
// the count, or nothing, and gives the text back.
std::string Export(const bookmarks::Folder& tree, std::size_t* linksOut = nullptr)
{
    // ExportText reports the count through a reference, so it needs a variable even when the
    // caller did not ask for the number.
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
    // Times are set once the whole tree stands, because making an entry in a folder gives that
    // folder a new modification time. Setting a child's time does not touch its parent, so Tools
    // may be stamped before Tools/Old. The stamps all differ, links from ...001 and folders from
    // ...010, so a time written on the wrong item shows.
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
    // Top, News, Editor and Mail. Neither memo.txt nor any of the five folders counts as a link.
    EXPECT_EQ(links, 4u);
}

TEST(BookmarkExport, ATitleIsDecodedOnceAndWrittenAsTheFileGaveIt)
{
    // The text "&#9731;" in a title (written "&amp;#9731;") stays text: it
    // is no snowman, and a title outside Shift-JIS keeps its characters.
    bookmarks::Folder tree;
    // An outcome tests true when the parse failed, hence ASSERT_FALSE for success.
    ASSERT_FALSE(bookmarks::Parse("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>"
                                  "<DT><A HREF=\"http://a/\">&amp;#9731; and &#9731; caf\xC3\xA9</A></DL>",
                                  tree));
    const std::string text = Export(tree);
    // Traced: "&amp;#9731;" decodes to the text "&#9731;", whose "&" is escaped again on writing,
    // while "&#9731;" decodes to U+2603 and is written as its UTF-8 bytes E2 98 83. A second
    // decoding would make a snowman of the first one too.
    EXPECT_NE(text.find(">&amp;#9731; and \xE2\x98\x83 caf\xC3\xA9</A>"), std::string::npos) << text;
}

TEST(BookmarkExport, ATimeBefore1970IsWrittenAsNoTime)
{
    TempDir dir;
    const std::string fav = dir.makeDir("fav");
    const std::string old = dir.writeFile("fav/old.url", ShortcutFile("http://old/"));
    // One day before the epoch, so the file's time is a negative number of seconds.
    Touch(old, -86400);
    // Both attributes are there with the value 0; the link is not left undated in the way of a
    // bookmark file's link that had no date.
    EXPECT_NE(ExportFavorites(fav).find("<DT><A HREF=\"http://old/\" ADD_DATE=\"0\" LAST_MODIFIED=\"0\">old</A>"),
              std::string::npos);
}

TEST(BookmarkExport, TextsInUtf8EscapedForHtml)
{
    TempDir dir;
    const std::string fav = dir.makeDir("fav");
    // Linux allows quotes, "<" and ">" in file names, so the characters that HTML gives a meaning
    // can reach the export through a file name as well as through a URL.
    dir.writeFile("fav/Q&A \"x\" <b>.url", ShortcutFile("https://q.example/?a=1&b=\"2\""));
    dir.writeFile("fav/R&D <1>/Café 日本.url", ShortcutFile("https://r.example/"));
    const std::string text = ExportFavorites(fav);
    // The piece stops at the opening quote of ADD_DATE, since the file's time is the moment the
    // test wrote it.
    EXPECT_NE(text.find("<DT><A HREF=\"https://q.example/?a=1&amp;b=&quot;2&quot;\" ADD_DATE=\""),
              std::string::npos)
        << text;
    // Starting at the quote that closes the last attribute ties the text to the title; the same
    // characters inside an attribute would not match.
    EXPECT_NE(text.find("\">Q&amp;A &quot;x&quot; &lt;b&gt;</A>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\">R&amp;D &lt;1&gt;</H3>\n"), std::string::npos) << text;
    // Characters outside ASCII are expected as plain UTF-8, not as references.
    EXPECT_NE(text.find("\">Café 日本</A>\n"), std::string::npos) << text;
}

TEST(BookmarkExport, ABookmarkFileExportedKeepsItsDatesAndWholeTitles)
{
    // Longer than the 255 bytes at which the pages end a title, so a cut made for the pages would
    // show here.
    std::string longTitle(300, 'x');
    const bookmarks::Folder tree = bookmarks_testing::Parsed(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><p><DT><A HREF=\"u1\" ADD_DATE=\"1234567890\">dated</A>"
        "<DT><A HREF=\"u2\">undated</A><DT><A HREF=\"u3\">" + longTitle + "</A></DL>");
    const std::string text = Export(tree);
    // The source gives this link an ADD_DATE and no LAST_MODIFIED, and the ">" right after the
    // date checks that none is made up.
    EXPECT_NE(text.find("<DT><A HREF=\"u1\" ADD_DATE=\"1234567890\">dated</A>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<DT><A HREF=\"u2\">undated</A>\n"), std::string::npos) << text;
    EXPECT_NE(text.find(">" + longTitle + "</A>\n"), std::string::npos) << text;

    // Chromium counts microseconds from 1601.
    const std::string chromium = Export(bookmarks_testing::Parsed(testing_support::kChromiumBookmarks));
    // Chromium's count becomes Unix time by dividing by 1,000,000 and taking away the
    // 11,644,473,600 seconds between 1601 and 1970, which gives 1700526400 here. The "ü" of the
    // address stays UTF-8 in the export, where the pages write it as %C3%BC.
    EXPECT_NE(chromium.find("men\xC3\xBC?a=1&amp;b=2\" ADD_DATE=\"1700526400\">Café Menü</A>"), std::string::npos)
        << chromium;
}

TEST(BookmarkExport, ExportedAndReadBackGivesThePagesOfTheFavoritesFolder)
{
    std::vector<testing_support::ShortcutTree> trees;
    for (const testing_support::BookmarkFixture& fixture : testing_support::BookmarkFixtures())
        trees.push_back(fixture.favorites);
    // Names that are easily mixed up or spoilt on the way: a leading blank, the folder "X Y"
    // beside Y inside X, and markup characters in a folder, a title and a URL.
    trees.push_back({{"Top.url", "top.html"}, {"Links/News.url", "news.html"},
                     {" Sub/x.url", "x.html"}, {"X Y/y.url", "y.html"}, {"X/Y/z.url", "z.html"},
                     {"R&D <1>/Q \"&\" A.url", "https://q.example/?a=1&b=2"}});
    for (const testing_support::ShortcutTree& favorites : trees) {
        // A new folder for each tree, so that the shortcuts of one do not turn up in the pages of
        // the next.
        TempDir dir;
        const std::string fav = dir.makeDir("fav");
        bookmarks_testing::WriteFavorites(favorites, fav);
        const std::string text = ExportFavorites(fav);
        const bookmarks::Folder tree = bookmarks_testing::Parsed(text);
        for (const int layout : {0, 1, 2}) {
            const bookmarks_testing::Pages expected = bookmarks_testing::FavoritesPages(favorites, layout);
            // Two empty page sets would compare equal, so the expected pages must first be shown
            // to hold all the links.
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
    // The target exists with other contents, so the export must replace it and not add to it.
    const std::string target = dir.writeFile("bookmarks.html", "old");

    EXPECT_EQ(bookmarks::Export(tree, target), errors::Error{});
    EXPECT_EQ(ReadFile(target), Export(tree));
    // The Favorites folder and bookmarks.html. The count has to be taken here, before the folder
    // "other" is made.
    EXPECT_EQ(testing_support::EntryCount(dir.path()), 2u); // no temporary file left

    const std::string nowhere = dir / "missing/bookmarks.html";
    // The folder of the target does not exist, which gives ENOENT; the error names the target path
    // itself.
    EXPECT_EQ(bookmarks::Export(tree, nowhere),
              errors::Fail(errors::Kind::CreateFailed, ENOENT, nowhere));

    // Nothing with a URL, however many folders: nothing written.
    const std::string other = dir.makeDir("other");
    dir.writeFile("other/memo.txt", "no shortcut");
    dir.makeDir("other/Empty");
    const std::string none = dir / "none.html";
    // The tree itself is built without an error; it is the export that refuses it. The system
    // error is 0 because no system call failed.
    EXPECT_EQ(bookmarks::Export(FavoritesTreeOf(other), none),
              errors::Fail(errors::Kind::NoLinks, 0, none));
    EXPECT_FALSE(testing_support::FileExists(none));
}

// The lines of a tree as they read back from its export: the mobile
// bookmarks, which no Netscape file marks, as an ordinary folder, and left
// out when empty.
std::vector<std::string> AsExported(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    // The column where the text of a line starts, which stands for its depth: what lies inside a
    // folder is indented further than the folder's own line.
    const auto indent = [](const std::string& line) { return line.find_first_not_of(' '); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        const std::size_t mark = line.find("] mobile ");
        // A link's title may contain "] mobile " too, so the line must also begin with "[". The
        // mark is tested first: once it is found the line has a character that is no blank, and
        // the index is valid.
        if (mark != std::string::npos && line[indent(line)] == '[') {
            // The folder is empty when it is the last line or when the next line is not indented
            // further.
            if (i + 1 == lines.size() || indent(lines[i + 1]) <= indent(line))
                continue;
            // Takes out the 7 characters of " mobile" after the bracket: "[Phone] mobile 1/2"
            // becomes "[Phone] 1/2".
            line.erase(mark + 1, 7);
        }
        out.push_back(line);
    }
    return out;
}

std::string DataFile(const std::string& name)
{
    return ReadFile(std::string(ZELK_TEST_DATA) + "/" + name);
}

TEST(BookmarkExport, ABookmarkFileExportedReadsBackAsTheSameTree)
{
    struct Source {
        std::string name;
        std::string bytes;
    };
    // Both kinds of file go through the same parse, which tells them apart by their bytes; the
    // name serves the failure messages alone.
    const std::vector<Source> sources = {
        {"Firefox's own file", DataFile("firefox/bookmarks.html")},
        {"Chromium's own file", DataFile("chromium/Bookmarks")},
        {"Firefox export", std::string(testing_support::kFirefoxExport)},
        {"Chrome export", std::string(testing_support::kChromeExport)},
        {"Edge export", std::string(testing_support::kEdgeExport)},
        {"Chromium file", std::string(testing_support::kChromiumBookmarks)},
    };
    for (const Source& source : sources) {
        const bookmarks::Folder tree = bookmarks_testing::Parsed(source.bytes);
        std::size_t links = 0;
        const std::string text = Export(tree, &links);
        // The count that the export reports against the tree's own count, two separate ways to the
        // same number.
        EXPECT_EQ(links, tree.LinkCount()) << source.name;
        const bookmarks::Folder again = bookmarks_testing::Parsed(text);
        // Folders (empty ones too), titles, URLs, order, roles, dates,
        // descriptions and separators.
        EXPECT_EQ(bookmarks_testing::TreeLines(again), AsExported(bookmarks_testing::TreeLines(tree)))
            << source.name << "\n" << text;
        // Exported again, the same file.
        EXPECT_EQ(Export(again), text) << source.name;
    }
}

TEST(BookmarkExport, FirefoxsOwnFileExportedAsFirefoxWritesIt)
{
    const std::string text = Export(bookmarks_testing::Parsed(DataFile("firefox/bookmarks.html")));
    // Pieces that begin with four blanks are folders of the first level. Those that run on into
    // the "<DL><p>" line also check that the list follows its heading directly.
    for (const char* piece : {
             // The roles, as Firefox marks them.
             "    <DT><H3 ADD_DATE=\"1797500230\" LAST_MODIFIED=\"1797500237\" PERSONAL_TOOLBAR_FOLDER=\"true\">"
             "Bookmarks Toolbar</H3>\n    <DL><p>\n",
             "    <DT><H3 ADD_DATE=\"1797500230\" LAST_MODIFIED=\"1797500237\" UNFILED_BOOKMARKS_FOLDER=\"true\">"
             "Other Bookmarks</H3>\n",
             // An empty folder; a "/" in a name, as it is.
             "<DT><H3 ADD_DATE=\"1797500237\" LAST_MODIFIED=\"1797500237\">空フォルダ</H3>\n"
             "        <DL><p>\n        </DL><p>\n",
             ">A/B フォルダ</H3>\n",
             ">&lt;tag&gt; &amp; &quot;q&quot;</H3>\n",
             // Whole titles; a separator.
             "\">한국어 제목</A>\n",
             " Menu top</A>\n    <HR>\n    <DT><H3",
         })
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // The long Japanese title, far beyond the pages' 255 bytes, whole.
    const std::string source = DataFile("firefox/bookmarks.html");
    // E3 is the first byte of kana in UTF-8, which picks the Japanese title among any others that
    // begin with "Long".
    const std::size_t start = source.find(">Long \xE3");
    ASSERT_NE(start, std::string::npos);
    // The piece runs from the ">" before the title through the closing tag: the 4 is the length of
    // "</A>". With both ends in it, a title cut at either side would not be found.
    const std::string longTitle = source.substr(start, source.find("</A>", start) + 4 - start);
    // Makes sure the data file still holds a title long enough for the check to mean something.
    EXPECT_GT(longTitle.size(), 400u);
    EXPECT_NE(text.find(longTitle), std::string::npos) << longTitle;
}

TEST(BookmarkExport, AFavoritesFolderExportedReadsBackWholeWithItsToolbarAndTimes)
{
    TempDir dir;
    const std::string fav = dir.makeDir("fav");
    std::string emoji;
    // 60 times 4 bytes is 240, and 244 with ".url", which still fits the 255 bytes of a Linux file
    // name. Written as references of 9 characters, as the pages would, the title would take 540.
    for (int i = 0; i < 60; ++i)
        emoji += "\xF0\x9F\x98\x80"; // U+1F600
    const std::string korean = "한국어로 된 아주 긴 제목입니다 끝";
    // An empty URL stands for a file that is no shortcut. "Q&A <1>.url.url" loses one ".url" and
    // keeps the other in its title.
    std::vector<std::pair<std::string, std::string>> files = {
        {"Top.url", "https://top.example/"},
        {"Links/Bar.url", "https://bar.example/"},
        {"&#9731; snow/" + emoji + ".url", "https://emoji.example/"},
        {"&#9731; snow/" + korean + ".url", "https://ko.example/?q=1&r=2"},
        {"Tools/Q&A <1>.url.url", "https://q.example/"},
        {"Tools/memo.txt", ""},
    };
    for (const auto& [path, url] : files) {
        const std::string full = fav + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the contents are on
        // file before any time is set.
        std::ofstream(full, std::ios::binary) << (url.empty() ? "no shortcut" : ShortcutFile(url));
    }
    dir.makeDir("fav/Empty");
    dir.makeDir("fav/Tools/Nothing");
    // Counted up before each use: the six files get ...001 to ...006 in the order of the list,
    // then the five folders ...007 to ...011. Time ...006 belongs to memo.txt and so is missing
    // from the expected lines.
    std::time_t when = 1600000000;
    for (const auto& [path, url] : files)
        Touch(fav + "/" + path, ++when);
    // After the files, since writing them changed the times of their folders.
    for (const char* folder : {"Links", "&#9731; snow", "Tools", "Empty", "Tools/Nothing"})
        Touch(fav + "/" + folder, ++when);

    const std::string text = ExportFavorites(fav);
    EXPECT_EQ(bookmarks_testing::TreeLines(bookmarks_testing::Parsed(text)),
              (std::vector<std::string>{
                  "Top <https://top.example/> 1600000001/1600000001",
                  "[&#9731; snow] 1600000008/1600000008",
                  "  " + emoji + " <https://emoji.example/> 1600000003/1600000003",
                  "  " + korean + " <https://ko.example/?q=1&r=2> 1600000004/1600000004",
                  "[Empty] 1600000010/1600000010",
                  "[Links] toolbar 1600000007/1600000007",
                  "  Bar <https://bar.example/> 1600000002/1600000002",
                  "[Tools] 1600000009/1600000009",
                  "  Q&A <1>.url <https://q.example/> 1600000005/1600000005",
                  "  [Nothing] 1600000011/1600000011",
              }))
        << text;
    EXPECT_NE(text.find(">&amp;#9731; snow</H3>"), std::string::npos) << text;

    // The pages of the export read back put the toolbar first among the
    // folders, where the Favorites folder's own pages keep the list order.
    for (const ScanList::Order order : {ScanList::Order::Sorted, ScanList::Order::AsAdded}) {
        // Both orders are tried, because the place of the toolbar must not depend on how the rest
        // is sorted.
        const std::string page = bookmarks_testing::TreePages(bookmarks_testing::Parsed(text), 0, order).list;
        EXPECT_LT(page.find("NAME=\"Links\""), page.find("NAME=\"&amp;#9731; snow\"")) << page;
    }
    const std::string own = bookmarks_testing::FavoritesPages(
                                {{"&#9731; snow/x.url", "x.html"}, {"Links/Bar.url", "bar.html"}}, 0)
                                .list;
    // A name that reads like a reference is text in the pages too.
    ASSERT_NE(own.find("NAME=\"&amp;#9731; snow\""), std::string::npos) << own;
    // "&" sorts before "L", so the list order alone puts the snow folder first; it is the toolbar
    // mark in the export that moves Links ahead.
    EXPECT_GT(own.find("NAME=\"Links\""), own.find("NAME=\"&amp;#9731; snow\"")) << own;
}

TEST(BookmarkExport, TheToolbarOfAFavoritesFolderIsItsFirstLevelLinksOrFavoritesBar)
{
    struct Case {
        std::vector<std::string> folders;
        std::string toolbar; // empty: none
    };
    // With both names present Links wins over Favorites Bar, letter case does not matter, and
    // neither a Links folder further down nor a name that merely begins alike is taken.
    const std::vector<Case> cases = {
        {{"Favorites Bar", "Links", "Other"}, "Links"},
        {{"favorites bar", "Other"}, "favorites bar"},
        {{"LINKS"}, "LINKS"},
        {{"Other/Links", "Linked"}, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string fav = dir.makeDir("fav");
        for (const std::string& folder : c.folders)
            std::filesystem::create_directories(fav + "/" + folder);
        dir.writeFile("fav/x.url", ShortcutFile("https://x.example/"));
        // Collects the name of each folder marked as toolbar, so a second one would fail the
        // comparison as surely as a missing one. From "[LINKS] toolbar ..." the bracket at 6 gives
        // 5 characters from position 1: "LINKS".
        std::vector<std::string> toolbars;
        for (const std::string& line : bookmarks_testing::TreeLines(FavoritesTreeOf(fav)))
            if (line.find("] toolbar ") != std::string::npos)
                toolbars.push_back(line.substr(1, line.find(']') - 1));
        EXPECT_EQ(toolbars, c.toolbar.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toolbar})
            << c.folders.front();
    }
}

} // namespace
