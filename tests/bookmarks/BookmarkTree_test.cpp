// A link tree as scan list entries: each link where the shortcut file of
// its title would stand, its title and URL carried exactly.
#include "linktree/LinkTree.h"
#include "pages/DecodeEntry.h"
#include "pages/PageNames.h"

#include "bookmarks/BookmarkTesting.h"
#include "favorites/FavoritesTesting.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

namespace {

using linktree::Folder;
using ScanList = favorites_testing::OrderedList;
using testing_support::Sjis;

// A folder's own links are listed before its subfolders' links in both orders. "a" is added after
// Tools and still comes third when listed as added, ahead of "R/Tools/ x.url".
TEST(BookmarkTree, EntriesStandWhereTheShortcutFilesWouldStand)
{
    Folder root;
    // The links are added as b, "a b", a, so the as-added list and the sorted list cannot come out
    // alike by chance.
    root.AddLink({.title = "b", .url = "https://b.example/"});
    root.AddLink({.title = "a b", .url = "https://ab.example/", .added = 1700000000});
    Folder& tools = root.AddFolder({.name = "Tools"});
    tools.AddLink({.title = "x", .url = "https://x.example/"});
    tools.AddFolder({.name = "Web"}).AddLink({.title = "y", .url = "https://y.example/"});
    root.AddLink({.title = "a", .url = "https://a.example/"});

    ScanList asAdded(ScanList::Order::AsAdded);
    bookmarks_testing::Listed(root, asAdded, "R");
    EXPECT_EQ(favorites_testing::Texts(asAdded),
              (std::vector<std::string>{"R/ b.url", "R/ a b.url", "R/ a.url", "R/Tools/ x.url",
                                        "R/Tools/Web/ y.url"}));
    const pages::ScanEntry& first = asAdded.At(1);
    // The lines below read through `link`, so a missing one has to stop the test here.
    ASSERT_TRUE(first.link);
    EXPECT_EQ(first.link->title, "a b");
    EXPECT_EQ(first.link->url, "https://ab.example/");
    EXPECT_EQ(first.link->added, 1700000000);
    // The entry comes from a tree and not from a shortcut file on disk, so it has no path of a
    // file.
    EXPECT_TRUE(pages::DecodeEntry(first).fsPath.empty());

    // In the list order of a Favorites folder "a b.url" sorts before "a.url".
    ScanList sorted;
    // Listed works on a copy, so the same root can be listed a second time. In the sorted texts
    // the second character decides between "a b.url" and "a.url": a space (0x20) is lower than a
    // dot (0x2E).
    bookmarks_testing::Listed(root, sorted, "R");
    EXPECT_EQ(favorites_testing::Texts(sorted),
              (std::vector<std::string>{"R/ a b.url", "R/ a.url", "R/ b.url", "R/Tools/ x.url",
                                        "R/Tools/Web/ y.url"}));
}

// The list text spells "/" in a name as the full-width "／", which leaves the plain slash to
// separate levels. The exact title travels beside the text, so decoding gives back the plain
// slashes.
TEST(BookmarkTree, TitlesAreCarriedExactlyAndAFolderNameNeverMakesALevel)
{
    // What a file name cannot hold: "/" in a title or a folder name, ".url"
    // in a title, a title that begins with "/ ".
    Folder root;
    Folder& sale = root.AddFolder({.name = "Sale 1/2/3"});
    sale.AddLink({.title = "1/2 price / today", .url = "https://sale.example/"});
    sale.AddLink({.title = "notes.url.txt", .url = "https://notes.example/"});
    // Added last but listed first, as a link of the root itself. Its text has a real separator
    // followed by a full-width slash, "R/ ／ odd.url", so the two cannot be confused.
    root.AddLink({.title = "/ odd", .url = "https://odd.example/"});

    ScanList list(ScanList::Order::AsAdded);
    bookmarks_testing::Listed(root, list, "R");
    EXPECT_EQ(favorites_testing::Texts(list),
              (std::vector<std::string>{Sjis("R/ ／ odd.url"), Sjis("R/Sale 1／2／3/ 1／2 price ／ today.url"),
                                        Sjis("R/Sale 1／2／3/ notes.url.txt.url")}));

    const pages::TShortcutEntry odd = pages::DecodeEntry(list.At(0));
    EXPECT_EQ(odd.strTITLE, "/ odd");
    // The root's text "R" does not count as a level, so a link directly below the root has depth
    // 0.
    EXPECT_EQ(odd.nDEPTH, 0);
    const pages::TShortcutEntry price = pages::DecodeEntry(list.At(1));
    EXPECT_EQ(price.strTITLE, "1/2 price / today");
    EXPECT_EQ(price.strURL, "https://sale.example/");
    // One level, not three: the slashes in "Sale 1/2/3" do not split the folder. The heading below
    // shows them full-width, while the link's title keeps its plain ones.
    ASSERT_EQ(price.nDEPTH, 1);
    EXPECT_EQ(pages::HeadingName(price.folder), Sjis("Sale 1／2／3"));
    EXPECT_EQ(pages::DecodeEntry(list.At(2)).strTITLE, "notes.url.txt");
}

TEST(BookmarkTree, ALongTitleIsWholeInThePages)
{
    // 127 two-byte characters and "é" (a reference of six bytes) where a
    // shortcut's title would be cut: a bookmark's title is whole.
    std::string kana;
    // Each character takes three bytes in UTF-8 but two in Shift_JIS, so the run is 254 bytes long
    // on the page and the six-byte reference after it fills bytes 255 to 260.
    for (int i = 0; i < 127; ++i)
        kana += "あ";
    const std::string title = kana + "é and more";
    Folder root;
    root.AddLink({.title = title, .url = "https://long.example/"});
    ScanList list;
    bookmarks_testing::Listed(root, list, "R");
    const pages::TShortcutEntry entry = pages::DecodeEntry(list.At(0));
    ASSERT_TRUE(list.At(0).link);
    // The title is checked by both routes to the page, straight from the link and through the
    // decoded entry, since a cut could happen in either.
    EXPECT_EQ(pages::PageTitle(*list.At(0).link), Sjis(title));
    EXPECT_EQ(entry.strTITLE, Sjis(title));
}

TEST(BookmarkTree, FoldersOfOneNameStayApartButShareOneHeadingAndNoLinkWithoutAUrl)
{
    Folder root;
    root.AddFolder({.name = "F"}).AddLink({.title = "one", .url = "u1"});
    root.AddFolder({.name = "F"}).AddLink({.title = "two", .url = "u2"});
    root.AddFolder({.name = "a/b"}).AddLink({.title = "three", .url = "u3"});
    // This name already holds the full-width slash, so on the pages it equals "a/b" above, though
    // the tree keeps two folders with different names.
    root.AddFolder({.name = "a／b"}).AddLink({.title = "four", .url = "u4"});
    // A link with an empty URL, or one of white space only as in the next line, is not added at
    // all: five links are offered to the root and three stay.
    root.AddLink({.title = "none", .url = ""});
    root.AddLink({.title = "blank", .url = " \t\r\n"});
    root.AddLink({.title = "query", .url = "place:folder=TOOLBAR"});
    root.AddLink({.title = "QUERY", .url = "PLACE:sort=1"});
    root.AddLink({.title = "placeholder", .url = "https://place.example/"});
    ASSERT_EQ(root.folders().size(), 4u);
    EXPECT_EQ(root.folders()[2]->name(), "a/b");
    EXPECT_EQ(pages::PageFolderName(*root.folders()[2]), Sjis("a／b"));
    // Firefox's "place:" queries are links like any other.
    ASSERT_EQ(root.links().size(), 3u);
    EXPECT_EQ(root.links()[0].url, "place:folder=TOOLBAR");
    EXPECT_EQ(root.links()[1].url, "PLACE:sort=1");
    EXPECT_EQ(root.links()[2].title, "placeholder");
    // LinkCount takes in the subfolders: three links of the root and one in each of the four
    // folders. The seven items below are a different sum, the root's four folders and three links.
    EXPECT_EQ(root.LinkCount(), 7u);
    ASSERT_EQ(root.items().size(), 7u);
    EXPECT_EQ(root.items()[6].kind, Folder::Item::Kind::Link);

    // The pages know a folder by its path, as on disk: one heading each.
    ScanList list;
    bookmarks_testing::Listed(root, list, "R");
    // "four" comes before "three" although its folder was added later: both folders have one path,
    // so their links sort together by title. Case is ignored at first, which puts "a／b" before
    // "F", and "QUERY" precedes "query" where only case differs.
    EXPECT_EQ(bookmarks_testing::Lines(list),
              (std::vector<std::string>{"|placeholder|https://place.example/", "|QUERY|PLACE:sort=1",
                                        "|query|place:folder=TOOLBAR", "a／b|four|u4", "a／b|three|u3", "F|one|u1",
                                        "F|two|u2"}));
    ScanList asAdded(ScanList::Order::AsAdded);
    bookmarks_testing::Listed(root, asAdded, "R");
    EXPECT_EQ(bookmarks_testing::Lines(asAdded),
              (std::vector<std::string>{"|query|place:folder=TOOLBAR", "|QUERY|PLACE:sort=1",
                                        "|placeholder|https://place.example/", "F|one|u1", "F|two|u2",
                                        "a／b|three|u3", "a／b|four|u4"}));
}

// The URL stands in only when the page title is made. The link keeps its empty or blank title, so
// the tree still tells what the bookmark really held.
TEST(BookmarkTree, ABookmarkWithoutATitleIsShownByItsUrl)
{
    Folder root;
    root.AddLink({.title = "", .url = "https://notitle.example/ä"});
    root.AddLink({.title = "  ", .url = "https://blank.example/"});
    ASSERT_EQ(root.links().size(), 2u);
    // "ä" has no Shift_JIS character, so it appears as a numeric reference, 228 being its code
    // point.
    EXPECT_EQ(pages::PageTitle(root.links()[0]), "https://notitle.example/&#228;");
    EXPECT_EQ(root.links()[0].title, "");
    EXPECT_EQ(pages::PageTitle(root.links()[1]), "https://blank.example/");
    EXPECT_EQ(root.links()[1].title, "  ");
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
    bookmarks_testing::Listed(tree, asAdded, "R");
    // Sub stands between Zeta and Alpha in the file, yet its link comes last, because the root's
    // links are gathered first and only keep their order among themselves.
    EXPECT_EQ(bookmarks_testing::Lines(asAdded),
              (std::vector<std::string>{"|Zeta|uz", "|Alpha|ua", "Sub|Sub link|us"}));
    ScanList sorted;
    bookmarks_testing::Listed(tree, sorted, "R");
    EXPECT_EQ(bookmarks_testing::Lines(sorted),
              (std::vector<std::string>{"|Alpha|ua", "|Zeta|uz", "Sub|Sub link|us"}));

    // The order is passed because TreePages sorts by default, which would put Alpha first.
    const bookmarks_testing::Pages inFileOrder = bookmarks_testing::TreePages(tree, 0, ScanList::Order::AsAdded);
    const std::size_t zeta = inFileOrder.list.find(">Zeta</A>");
    const std::size_t alpha = inFileOrder.list.find(">Alpha</A>");
    const std::size_t sub = inFileOrder.list.find("<A NAME=\"Sub\">");
    // Checking this one position is enough. A missing Zeta or Alpha gives npos, the largest value,
    // and then one of the two comparisons below fails.
    ASSERT_NE(sub, std::string::npos);
    EXPECT_LT(zeta, alpha);
    EXPECT_LT(alpha, sub);
    // A second anchor of the same name would mean that the folder's group was opened twice.
    EXPECT_EQ(inFileOrder.list.find("<A NAME=\"Sub\">", sub + 1), std::string::npos);
}

TEST(BookmarkTree, TheToolbarLeadsTheFirstLevelFoldersInEitherOrder)
{
    Folder root;
    root.AddFolder({.name = " Space"}).AddLink({.title = "s", .url = "https://s.example/"});
    root.AddFolder({.name = "Archive"}).AddLink({.title = "a", .url = "https://a.example/"});
    // The role moves this folder, not its name: by name it would stand between Archive and Zoo.
    // Its subfolder Inner moves along with it.
    Folder& bar = root.AddFolder({.name = "Zbar", .role = bookmarks::Role::Toolbar});
    bar.AddLink({.title = "b", .url = "https://b.example/"});
    bar.AddFolder({.name = "Inner"}).AddLink({.title = "i", .url = "https://i.example/"});
    // Below the first level a toolbar is a folder like any other.
    Folder& zoo = root.AddFolder({.name = "Zoo"});
    zoo.AddFolder({.name = "Keep"}).AddLink({.title = "k", .url = "https://k.example/"});
    // Deep is added after Keep and stays after it in the as-added list, which shows that its role
    // has no effect at this depth. In the sorted list it leads by name alone.
    zoo.AddFolder({.name = "Deep", .role = bookmarks::Role::Toolbar})
        .AddLink({.title = "d", .url = "https://d.example/"});
    root.AddLink({.title = "top", .url = "https://top.example/"});

    // After the root's own links, before the other folders.
    ScanList asAdded(ScanList::Order::AsAdded);
    bookmarks_testing::Listed(root, asAdded, "R");
    EXPECT_EQ(favorites_testing::Texts(asAdded),
              (std::vector<std::string>{"R/ top.url", "R/Zbar/ b.url", "R/Zbar/Inner/ i.url",
                                        "R/ Space/ s.url", "R/Archive/ a.url", "R/Zoo/Keep/ k.url",
                                        "R/Zoo/Deep/ d.url"}));
    // A folder whose name begins with a space stands among the root's links,
    // as in a Favorites folder; the toolbar follows them.
    ScanList sorted;
    bookmarks_testing::Listed(root, sorted, "R");
    EXPECT_EQ(favorites_testing::Texts(sorted),
              (std::vector<std::string>{"R/ Space/ s.url", "R/ top.url", "R/Zbar/ b.url", "R/Zbar/Inner/ i.url",
                                        "R/Archive/ a.url", "R/Zoo/Deep/ d.url", "R/Zoo/Keep/ k.url"}));
    // The same with a root whose text holds folders of its own.
    ScanList longRoot;
    bookmarks_testing::Listed(root, longRoot, "/home/u/bookmarks.html");
    // Index 2 is the toolbar's first link, after " Space" and "top" as in the sorted list above.
    // The slashes within the root's text must not be taken for folder levels, or the toolbar would
    // not be found on the first one.
    EXPECT_EQ(favorites_testing::Texts(longRoot)[2], "/home/u/bookmarks.html/Zbar/ b.url");
}

} // namespace
