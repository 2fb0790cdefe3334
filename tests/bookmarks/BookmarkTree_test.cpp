// A bookmark tree as scan list entries: each link where the shortcut file of
// its title would stand, its title and URL carried exactly.
#include "bookmarks/BookmarkTree.h"

#include "bookmarks/BookmarkTesting.h"
#include "favorites/FavoritesTesting.h"
#include "favorites/ShortcutEntry.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

namespace {

using bookmarks::Folder;
using favorites::ScanList;
using testing_support::Sjis;

TEST(BookmarkTree, EntriesStandWhereTheShortcutFilesWouldStand)
{
    Folder root;
    root.AddLink("b", "https://b.example/", std::nullopt);
    root.AddLink("a b", "https://ab.example/", 1700000000);
    Folder& tools = root.Sub("Tools");
    tools.AddLink("x", "https://x.example/", std::nullopt);
    tools.Sub("Web").AddLink("y", "https://y.example/", std::nullopt);
    root.AddLink("a", "https://a.example/", std::nullopt);

    ScanList asAdded(ScanList::Order::AsAdded);
    bookmarks::AddToList(root, "R", asAdded);
    EXPECT_EQ(favorites_testing::Texts(asAdded),
              (std::vector<std::string>{"R/ b.url", "R/ a b.url", "R/ a.url", "R/Tools/ x.url",
                                        "R/Tools/Web/ y.url"}));
    const favorites::ScanEntry& first = asAdded.At(1);
    ASSERT_TRUE(first.given);
    EXPECT_EQ(first.given->title, "a b");
    EXPECT_EQ(first.given->url, "https://ab.example/");
    EXPECT_EQ(first.given->added, 1700000000);
    EXPECT_TRUE(first.fsPath.empty());

    // In the list order of a Favorites folder "a b.url" sorts before "a.url".
    ScanList sorted;
    bookmarks::AddToList(root, "R", sorted);
    EXPECT_EQ(favorites_testing::Texts(sorted),
              (std::vector<std::string>{"R/ a b.url", "R/ a.url", "R/ b.url", "R/Tools/ x.url",
                                        "R/Tools/Web/ y.url"}));
}

TEST(BookmarkTree, TitlesAreCarriedExactlyAndAFolderNameNeverMakesALevel)
{
    // What a file name cannot hold: "/" in a title or a folder name, ".url"
    // in a title, a title that begins with "/ ".
    Folder root;
    Folder& sale = root.Sub("Sale 1/2/3");
    sale.AddLink("1/2 price / today", "https://sale.example/", std::nullopt);
    sale.AddLink("notes.url.txt", "https://notes.example/", std::nullopt);
    root.AddLink("/ odd", "https://odd.example/", std::nullopt);

    ScanList list(ScanList::Order::AsAdded);
    bookmarks::AddToList(root, "R", list);
    EXPECT_EQ(favorites_testing::Texts(list),
              (std::vector<std::string>{Sjis("R/ ／ odd.url"), Sjis("R/Sale 1／2／3/ 1／2 price ／ today.url"),
                                        Sjis("R/Sale 1／2／3/ notes.url.txt.url")}));

    const favorites::TShortcutEntry odd = favorites::DecodeEntry(list.At(0), 1);
    EXPECT_EQ(odd.strTITLE, "/ odd");
    EXPECT_EQ(odd.nDEPTH, 0);
    const favorites::TShortcutEntry price = favorites::DecodeEntry(list.At(1), 1);
    EXPECT_EQ(price.strTITLE, "1/2 price / today");
    EXPECT_EQ(price.strURL, "https://sale.example/");
    ASSERT_EQ(price.nDEPTH, 1);
    EXPECT_EQ(favorites::HeadingName(price.folder), Sjis("Sale 1／2／3"));
    EXPECT_EQ(favorites::DecodeEntry(list.At(2), 1).strTITLE, "notes.url.txt");
}

TEST(BookmarkTree, ALongTitleIsCutAt255BytesAsAFileNameWouldBe)
{
    // 127 two-byte characters and "é" (a reference of six bytes) straddling
    // the cut: the reference goes whole.
    std::string kana;
    for (int i = 0; i < 127; ++i)
        kana += "あ";
    const std::string title = kana + "é and more";
    Folder root;
    root.AddLink(title, "https://long.example/", std::nullopt);
    ScanList list;
    bookmarks::AddToList(root, "R", list);
    const favorites::TShortcutEntry entry = favorites::DecodeEntry(list.At(0), 1);
    ASSERT_TRUE(list.At(0).given);
    EXPECT_EQ(list.At(0).given->title, Sjis(title));
    EXPECT_EQ(entry.strTITLE, Sjis(kana));
}

TEST(BookmarkTree, OneFolderPerNameAndNoLinkWithoutAUrl)
{
    Folder root;
    root.Sub("F").AddLink("one", "u1", std::nullopt);
    root.Sub("F").AddLink("two", "u2", std::nullopt);
    root.Sub("a/b").AddLink("three", "u3", std::nullopt);
    root.Sub("a／b").AddLink("four", "u4", std::nullopt);
    root.AddLink("none", "", std::nullopt);
    root.AddLink("blank", " \t\r\n", std::nullopt);
    root.AddLink("query", "place:folder=TOOLBAR", std::nullopt);
    root.AddLink("QUERY", "PLACE:sort=1", std::nullopt);
    root.AddLink("placeholder", "https://place.example/", std::nullopt);
    ASSERT_EQ(root.folders().size(), 2u);
    EXPECT_EQ(root.folders()[0]->links().size(), 2u);
    EXPECT_EQ(root.folders()[1]->links().size(), 2u);
    ASSERT_EQ(root.links().size(), 1u);
    EXPECT_EQ(root.links()[0].title, "placeholder");
    EXPECT_EQ(root.LinkCount(), 5u);
}

TEST(BookmarkTree, FileOrderKeepsTheFileOrderWithinEachFolder)
{
    // The file's order, a folder's links before its folders: each folder
    // opens one group, under one heading.
    const bookmarks::Folder tree = bookmarks_testing::Parsed(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><p>"
        "<DT><A HREF=\"uz\">Zeta</A><DT><H3>Sub</H3><DL><p><DT><A HREF=\"us\">Sub link</A></DL>"
        "<DT><A HREF=\"ua\">Alpha</A></DL>");
    ScanList asAdded(ScanList::Order::AsAdded);
    bookmarks::AddToList(tree, "R", asAdded);
    EXPECT_EQ(bookmarks_testing::Lines(asAdded, 1),
              (std::vector<std::string>{"|Zeta|uz", "|Alpha|ua", "Sub|Sub link|us"}));
    ScanList sorted;
    bookmarks::AddToList(tree, "R", sorted);
    EXPECT_EQ(bookmarks_testing::Lines(sorted, 1),
              (std::vector<std::string>{"|Alpha|ua", "|Zeta|uz", "Sub|Sub link|us"}));

    const bookmarks_testing::Pages inFileOrder = bookmarks_testing::TreePages(tree, 0, ScanList::Order::AsAdded);
    const std::size_t zeta = inFileOrder.list.find(">Zeta</A>");
    const std::size_t alpha = inFileOrder.list.find(">Alpha</A>");
    const std::size_t sub = inFileOrder.list.find("<A NAME=\"Sub\">");
    ASSERT_NE(sub, std::string::npos);
    EXPECT_LT(zeta, alpha);
    EXPECT_LT(alpha, sub);
    EXPECT_EQ(inFileOrder.list.find("<A NAME=\"Sub\">", sub + 1), std::string::npos);
}

} // namespace
