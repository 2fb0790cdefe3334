// The watch's re-walk of a Favorites tree: after a change, listing again
// only the folders that hold a changed entry gives the tree a whole walk
// gives, and leaves alone what no change names.
#include "favorites/KnownUrls.h"
#include "favorites/ScanFolder.h"
#include "support/ErrorPrinting.h"
#include "support/TempDir.h"

#include "favorites/FavoritesTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using favorites_testing::Shortcut;
using testing_support::TempDir;

namespace {

// Every folder and link of `folder`, in the tree's order, by path.
void Outline(const linktree::Folder& folder, std::vector<std::string>& lines)
{
    // A folder's line comes before those of its items, and the items keep the tree's own order, so
    // comparing two outlines compares the order as well as names, titles and marks.
    lines.push_back("folder " + folder.path() + " name=" + folder.name());
    for (const linktree::Folder::Item& item : folder.items()) {
        if (item.kind == linktree::Folder::Item::Kind::Link) {
            const linktree::Link& link = folder.links()[item.index];
            lines.push_back("link " + folder.path() + "/" + link.fileName + " title=" + link.title
                            + (link.listedRegularFile ? " regular" : ""));
        } else if (item.kind == linktree::Folder::Item::Kind::Folder) {
            // Goes down at the place the sub-folder has among the items, so its whole subtree is
            // written before the next item.
            Outline(*folder.folders()[item.index], lines);
        }
    }
}

std::vector<std::string> Outline(const linktree::Folder& tree)
{
    std::vector<std::string> lines;
    Outline(tree, lines);
    return lines;
}

// The expected outline. It comes from a new tree walked from the root, so it owes nothing to what
// an earlier walk or re-walk left behind.
std::vector<std::string> WholeWalk(const std::string& root)
{
    linktree::Folder tree;
    EXPECT_EQ(favorites::ScanFolder(root, tree), errors::Error{});
    return Outline(tree);
}

// A change to a tree made by a test, and the paths the kernel reports for
// it (below the root).
struct Change {
    const char* name;
    // Runs on the disk between the first walk and the re-walk; the tree in memory does not know of
    // it.
    std::function<void(const TempDir&)> make;
    // May name fewer paths than the change touched: "Fresh" alone stands for a new folder with a
    // folder and a shortcut in it.
    std::vector<std::string> reported;
};

// gtest finds this overload through the argument's namespace and prints the name with a failed
// case; without it the struct would be shown as raw bytes.
void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

// Gives shortcuts at the root and at three depths below it, with News as a branch beside Tools, so
// a change can hit the top, the middle or the deepest folder.
void Start(const TempDir& dir)
{
    dir.writeFile("a.url", Shortcut("http://a/"));
    dir.writeFile("Tools/x.url", Shortcut("http://x/"));
    dir.writeFile("Tools/Web/y.url", Shortcut("http://y/"));
    dir.writeFile("Tools/Web/Deep/z.url", Shortcut("http://z/"));
    dir.writeFile("News/n.url", Shortcut("http://n/"));
}

// One call serves a shortcut's new name, a folder's new name with all that is below it, and a move
// from one folder to another.
void Rename(const TempDir& dir, const char* from, const char* to)
{
    ASSERT_EQ(std::rename((dir / from).c_str(), (dir / to).c_str()), 0);
}

// A rename or a move reports both ends, since the old folder has to lose the entry and the new one
// to gain it. A removed folder is reported by its own path, without the paths that were below it.
const Change kChanges[] = {
    {"ShortcutAddedAtTheTop", [](const TempDir& d) { d.writeFile("b.url", Shortcut("http://b/")); }, {"b.url"}},
    {"ShortcutAddedDeep",
     [](const TempDir& d) { d.writeFile("Tools/Web/Deep/w.url", Shortcut("http://w/")); },
     {"Tools/Web/Deep/w.url"}},
    {"ShortcutRemoved", [](const TempDir& d) { std::filesystem::remove(d / "Tools/x.url"); }, {"Tools/x.url"}},
    {"ShortcutRenamed", [](const TempDir& d) { Rename(d, "Tools/x.url", "Tools/renamed.url"); },
     {"Tools/x.url", "Tools/renamed.url"}},
    {"FolderAddedWithShortcuts",
     [](const TempDir& d) {
         // Neither New nor Inner exists at the first walk, so the re-walk has to list Tools again
         // and go down two new levels.
         d.writeFile("Tools/New/p.url", Shortcut("http://p/"));
         d.writeFile("Tools/New/Inner/q.url", Shortcut("http://q/"));
     },
     {"Tools/New", "Tools/New/p.url", "Tools/New/Inner", "Tools/New/Inner/q.url"}},
    {"FolderAddedReportedByItsNameOnly",
     [](const TempDir& d) { d.writeFile("Fresh/Inner/q.url", Shortcut("http://q/")); }, {"Fresh"}},
    {"FolderRemoved", [](const TempDir& d) { std::filesystem::remove_all(d / "Tools/Web"); }, {"Tools/Web"}},
    {"FolderRenamed", [](const TempDir& d) { Rename(d, "Tools", "Utilities"); }, {"Tools", "Utilities"}},
    {"FolderReplacedUnderItsOwnName",
     [](const TempDir& d) {
         // The path stays the same while the folder behind it is another one: y.url and Deep have
         // to leave the tree and other.url has to come in, although Tools still has an entry
         // called Web.
         std::filesystem::remove_all(d / "Tools/Web");
         d.writeFile("Tools/Web/other.url", Shortcut("http://other/"));
     },
     {"Tools/Web", "Tools/Web/other.url"}},
    {"ShortcutMovedBetweenFolders", [](const TempDir& d) { Rename(d, "News/n.url", "Tools/Web/n.url"); },
     {"News/n.url", "Tools/Web/n.url"}},
};

class RescanFolders : public ::testing::TestWithParam<Change> {
protected:
    // Sets LC_ALL for the length of the test, so that no order that follows the user's locale can
    // differ between machines.
    favorites_testing::ScopedCollation collation{"C"};
    TempDir dir;
};

TEST_P(RescanFolders, GivesTheTreeAWholeWalkGives)
{
    Start(dir);
    linktree::Folder tree;
    // Starts as true, so the expectation below fails unless the walk itself writes false.
    bool throughLinks = true;
    ASSERT_EQ(favorites::ScanFolder(dir.path(), tree, {}, {}, &throughLinks), errors::Error{});
    EXPECT_FALSE(throughLinks);

    GetParam().make(dir);
    std::set<std::string> changed;
    for (const std::string& path : GetParam().reported)
        changed.insert(dir / path);
    const favorites::RewalkResult result = favorites::RescanFolders(tree, changed);
    // Fatal, because a result that asks for a whole walk leaves the tree as it was, and comparing
    // outlines would then say nothing about the re-walk.
    ASSERT_FALSE(result.whole);
    EXPECT_EQ(result.error, errors::Error{});
    EXPECT_FALSE(result.throughLinks);
    EXPECT_EQ(Outline(tree), WholeWalk(dir.path()));
}

// The name becomes part of the test's name, so gtest needs it to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RescanFolders, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

class RescanFoldersTest : public ::testing::Test {
protected:
    favorites_testing::ScopedCollation collation{"C"};
    TempDir dir;
};

TEST_F(RescanFoldersTest, ListsOnlyTheFoldersThatHoldAChange)
{
    Start(dir);
    linktree::Folder tree;
    ASSERT_EQ(favorites::ScanFolder(dir.path(), tree), errors::Error{});
    const std::vector<std::string> before = Outline(tree);
    // A shortcut no report names stays unseen; the one reported is seen.
    dir.writeFile("News/unreported.url", Shortcut("http://u/"));
    dir.writeFile("Tools/reported.url", Shortcut("http://r/"));
    const favorites::RewalkResult result = favorites::RescanFolders(tree, {dir / "Tools/reported.url"});
    ASSERT_FALSE(result.whole);
    const std::vector<std::string> after = Outline(tree);
    // One line more, for reported.url. Had News been listed again as well, there would be two.
    EXPECT_EQ(after.size(), before.size() + 1);
    // The whole line has to match, so the new link needs its title, the file name without ".url",
    // and the regular mark too.
    EXPECT_NE(std::find(after.begin(), after.end(), "link " + (dir / "Tools/reported.url") + " title=reported regular"),
              after.end());
    for (const std::string& line : after)
        EXPECT_EQ(line.find("unreported"), std::string::npos) << line;
}

TEST_F(RescanFoldersTest, AskForAWholeWalkForTheRootOrAPathElsewhere)
{
    Start(dir);
    linktree::Folder tree;
    ASSERT_EQ(favorites::ScanFolder(dir.path(), tree), errors::Error{});
    const std::vector<std::string> before = Outline(tree);
    dir.writeFile("b.url", Shortcut("http://b/"));
    TempDir elsewhere;
    // The root has no folder above it in the tree that could be listed again. The last path begins
    // with the root's text but lies beside it: with a root "/r", "/r-other/x.url" would pass a
    // bare comparison of prefixes.
    for (const std::string& path : {dir.path(), elsewhere / "x.url", dir.path() + "-other/x.url"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(favorites::RescanFolders(tree, {path}).whole);
        // b.url is on disk by now, so an unchanged outline shows that the tree was left alone and
        // not half updated.
        EXPECT_EQ(Outline(tree), before);
    }
}

TEST_F(RescanFoldersTest, TellsOfASymbolicLinkToAFolder)
{
    Start(dir);
    linktree::Folder tree;
    bool throughLinks = false;
    ASSERT_EQ(favorites::ScanFolder(dir.path(), tree, {}, {}, &throughLinks), errors::Error{});
    ASSERT_FALSE(throughLinks);
    ASSERT_EQ(::symlink((dir / "News").c_str(), (dir / "Tools/Linked").c_str()), 0);
    // The report names the link alone, and News behind it has not changed; the flag has to come
    // from listing Tools again.
    EXPECT_TRUE(favorites::RescanFolders(tree, {dir / "Tools/Linked"}).throughLinks);
    ASSERT_EQ(favorites::ScanFolder(dir.path(), tree, {}, {}, &throughLinks), errors::Error{});
    EXPECT_TRUE(throughLinks);
}

TEST_F(RescanFoldersTest, KnownUrlsAreReadOnceUntilForgotten)
{
    const std::string file = dir.writeFile("Tools/x.url", Shortcut("http://first/"));
    favorites::KnownUrls known;
    EXPECT_EQ(*known.Read(file, true), "http://first/");
    // The disk now has the second address, but a file passed as regular is answered from what was
    // kept.
    dir.writeFile("Tools/x.url", Shortcut("http://second/"));
    EXPECT_EQ(*known.Read(file, true), "http://first/");
    // A file the listing did not report as regular is read every time.
    EXPECT_EQ(*known.Read(file, false), "http://second/");
    // Forgetting a folder takes in the files below it, so x.url is read anew.
    known.Forget(dir / "Tools");
    EXPECT_EQ(*known.Read(file, true), "http://second/");
    dir.writeFile("Tools/x.url", Shortcut("http://third/"));
    // "Tools/x.url" begins with the text "Tool" but is not below a folder of that name, so the
    // second address stays although the third is on disk.
    known.Forget(dir / "Tool");
    EXPECT_EQ(*known.Read(file, true), "http://second/");
    known.Forget(file);
    EXPECT_EQ(*known.Read(file, true), "http://third/");
    // A file that could not be read is tried again.
    const std::string gone = dir / "Tools/gone.url";
    EXPECT_EQ(*known.Read(gone, true), "");
    dir.writeFile("Tools/gone.url", Shortcut("http://back/"));
    EXPECT_EQ(*known.Read(gone, true), "http://back/");
}

} // namespace
