// The layouts' table, and a run of the modern layout: one page under the
// link list page's name, the tree in the pages' order for a Favorites
// folder and in the source's own order for a bookmark file, with the
// browser's icons.
#include "pages/Conversion.h"
#include "pages/Layout.h"
#include "pages/ModernPageFile.h"

#include "support/ErrorPrinting.h"
#include "support/IconStores.h"
#include "support/Settings.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pages::Layout;
using testing_support::ReadFile;
using testing_support::TempDir;

TEST(Layouts, OneRowForEachLayout)
{
    // The expected row for one layout. The number is empty for a layout that the settings file's
    // numbers can't choose.
    struct Case {
        Layout layout;
        std::string_view name;
        std::optional<int> number;
        bool frames;
        bool wholeTree;
    };
    const Case cases[] = {
        {Layout::List, "0", 0, false, false},
        {Layout::SideFrames, "1", 1, true, false},
        {Layout::TopFrames, "2", 2, true, false},
        {Layout::Modern, "modern", std::nullopt, false, true},
    };
    // Compares the table's size with the cases, so a layout added to the table fails here until it
    // gets a case of its own.
    ASSERT_EQ(pages::LayoutRows().size(), std::size(cases));
    for (const Case& c : cases) {
        const pages::LayoutRow& row = pages::RowOf(c.layout);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.number, c.number) << c.name;
        EXPECT_EQ(row.frames, c.frames) << c.name;
        // HasFrames must agree with the table's column, and the name must lead back to the same
        // layout.
        EXPECT_EQ(pages::HasFrames(c.layout), c.frames) << c.name;
        EXPECT_EQ(row.wholeTree, c.wholeTree) << c.name;
        EXPECT_EQ(pages::LayoutNamed(c.name), c.layout);
    }
    // The settings file's numbers: 1 and 2 the frames, anything else the list.
    for (const auto& [number, layout] : {std::pair{0, Layout::List}, std::pair{1, Layout::SideFrames},
                                         std::pair{2, Layout::TopFrames}, std::pair{3, Layout::List},
                                         std::pair{-1, Layout::List}})
        EXPECT_EQ(pages::LayoutOfNumber(number), layout) << number;
    // Names match exactly: no other case, no blank, no leading zero. "3" is unknown as a name
    // although the number 3 above falls back to the list.
    for (const char* unknown : {"", "3", "Modern", "modern ", "01"})
        EXPECT_FALSE(pages::LayoutNamed(unknown)) << unknown;
}

TEST(ModernTitle, TheDefaultTitleIsTheSourcesName)
{
    // A folder gives its last name, with or without a slash at the end. A browser's own store
    // gives the profile folder's name, since its file name is alike in each profile; for a backup
    // that folder is two levels up. An exported HTML file keeps its full name.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/Favorites", "Favorites"},
        {"/home/u/Favorites/", "Favorites"},
        {"/home/u/.mozilla/firefox/abc.default-release/places.sqlite", "abc.default-release"},
        {"/home/u/.config/chromium/Profile 1/Bookmarks", "Profile 1"},
        {"/p/xyz.default/bookmarkbackups/bookmarks-2026-01-01_12_abc.jsonlz4", "xyz.default"},
        {"/home/u/bookmarks.html", "bookmarks.html"},
        {"/home/u/お気に入り", "お気に入り"},
    };
    for (const auto& [source, title] : cases)
        EXPECT_EQ(pages::DefaultTitle(source), title) << source;
}

// The order of the members matters: the request's initializer creates "out" and "fav" inside dir,
// so dir has to be constructed first. The list and the observer are shared by the conversions of
// one test.
struct ModernRun : ::testing::Test {
    TempDir dir;
    pages::Request r = testing_support::DefaultRequest(0, dir.makeDir("out"), dir.makeDir("fav"));
    pages::ScanList list;
    pages::RunObserver observer;

    // DefaultRequest takes a layout number and the modern layout has none, so the request is made
    // for 0 and changed here.
    ModernRun() { r.layout = Layout::Modern; }
    errors::Error Convert() { return pages::Run(r, list, observer); }
    // Reads the file anew at each call, so it shows the result of the latest Convert.
    std::string Page() const { return ReadFile(dir / "out/link.html"); }
};

TEST_F(ModernRun, AFavoritesFolderGivesOnePageInThePagesOrderWithItsEmptyFolders)
{
    // b is created before A, so the order checked below can't come from the order of creation.
    // Plain byte order over the names would also put "Empty" ahead of "b".
    dir.writeFile("fav/b.url", testing_support::ShortcutFile("https://b.example/"));
    dir.writeFile("fav/A.url", testing_support::ShortcutFile("https://a.example/?x=1&y=2"));
    dir.writeFile("fav/Tools/Web/Mail.url", testing_support::ShortcutFile("https://mail.example/"));
    dir.makeDir("fav/Empty");
    ASSERT_FALSE(Convert());
    // One file only: this layout writes neither an index page nor a frame page.
    EXPECT_EQ(testing_support::EntryCount(dir / "out"), 1u);
    const std::string page = Page();
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"", 0), 0u);
    EXPECT_NE(page.find("<title>fav</title>"), std::string::npos);
    const std::size_t a = page.find(">A</a>");
    const std::size_t b = page.find(">b</a>");
    const std::size_t empty = page.find("<summary>Empty<span class=\"n\">0</span>");
    // Tools holds no link directly, only the folder Web, and still shows 1.
    const std::size_t tools = page.find("<summary>Tools<span class=\"n\">1</span>");
    const std::size_t web = page.find("<summary>Web<span class=\"n\">1</span>");
    const std::size_t mail = page.find(">Mail</a>");
    // Finding the last text is enough, since an earlier npos would fail the comparisons that
    // follow.
    ASSERT_NE(mail, std::string::npos) << page;
    EXPECT_LT(a, b);
    EXPECT_LT(b, empty);
    EXPECT_LT(empty, tools);
    EXPECT_LT(tools, web);
    EXPECT_LT(web, mail);
    EXPECT_NE(page.find("href=\"https://a.example/?x=1&amp;y=2\" target=\"_blank\""), std::string::npos);

    // A title given, and the link target setting followed (none when empty).
    r.title = "My <links>";
    r.detail.strTARGET.clear();
    // The second conversion uses the same list object and output folder; its page takes the place
    // of the first one.
    ASSERT_FALSE(Convert());
    EXPECT_NE(Page().find("<title>My &lt;links&gt;</title>"), std::string::npos);
    EXPECT_EQ(Page().find("target="), std::string::npos);
}

TEST_F(ModernRun, ABookmarkFileKeepsItsOrderAndItsSeparatorsAndGetsItsBrowsersIcons)
{
    const std::string profile = dir.makeDir("profile");
    const std::string file = dir.writeFile(
        "profile/Bookmarks.html",
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
        "charset=UTF-8\">\n<DL><p>\n<DT><H3>News</H3>\n<DL><p>\n"
        "<DT><A HREF=\"https://nhk.example/\">NHK</A>\n"
        "<DT><A HREF=\"https://asahi.example/\">朝日</A>\n<HR>\n"
        "<DT><A HREF=\"https://itmedia.example/\">ITmedia</A>\n</DL><p>\n</DL><p>\n");
    // The icon store lies in the bookmark file's own folder, and the request names only the
    // bookmark file, so the run has to find the store from there.
    sqlite3* db = testing_support::OpenChromiumIconStore(profile + "/Favicons");
    // Only NHK gets an icon, so the page shows a link with one and links without.
    testing_support::AddChromiumIcon(db, {"https://nhk.example/", "https://nhk.example/favicon.ico", 16,
                                          testing_support::kRedPng});
    // Closed before the conversion, so that the test's own connection is not open on the database
    // while the run reads it.
    sqlite3_close(db);
    // The source and its kind change together: the fixture's request points to the folder "fav",
    // and a file has to be read as a bookmark file.
    r.source = file;
    r.sourceKind = pages::SourceKind::BookmarkFile;
    ASSERT_FALSE(Convert());
    const std::string page = Page();
    const std::size_t nhk = page.find("NHK</a>");
    const std::size_t asahi = page.find("朝日</a>");
    const std::size_t separator = page.find("<hr>");
    const std::size_t itmedia = page.find("ITmedia</a>");
    ASSERT_NE(itmedia, std::string::npos) << page;
    EXPECT_LT(nhk, asahi);
    EXPECT_LT(asahi, separator);
    EXPECT_LT(separator, itmedia);
    EXPECT_NE(page.find("<img class=\"i\" alt=\"\" src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
    // The first image comes after the News heading and before the text NHK, which shows that the
    // icon went to that link and not to the folder.
    EXPECT_LT(page.find("data:image/png"), nhk);
    EXPECT_GT(page.find("data:image/png"), page.find("<summary>News"));
    // The others get the page's own neutral mark.
    EXPECT_NE(page.find("<span class=\"i0\"></span>朝日</a>"), std::string::npos);
}

TEST_F(ModernRun, NoLinksWritesNothing)
{
    // A folder alone is not a link. The run ends with NoLinks before it creates a page, so the
    // output folder stays empty.
    dir.makeDir("fav/Empty");
    EXPECT_EQ(Convert().kind, errors::Kind::NoLinks);
    EXPECT_EQ(testing_support::EntryCount(dir / "out"), 0u);
}

} // namespace
