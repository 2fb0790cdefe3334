/*
 * Checks which folders and file names a request is watched by, and which names count as a change
 * there. Each case fills a pages::Request, passes it to watch::TargetsOf and compares the targets,
 * in their order, with what a table or the test itself expects. Files named directly need not
 * exist, as their path alone decides; a profile folder is created with a file in it, because what
 * it holds decides which browser's files are watched.
 */
#include "watch/Target.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

// A target as the cases give it: the folder watched and the names that count.
struct Expected {
    std::string folder;
    // True where everything below the folder counts, as for a Favorites folder; `names` is then
    // empty.
    bool tree;
    // Bare file names without a folder, compared in the order TargetsOf gives them.
    std::vector<std::string> names;
};

// Leaves out each target's source, which the table test checks by itself, and keeps the order of
// the targets.
std::vector<Expected> Seen(const std::vector<watch::Target>& targets)
{
    std::vector<Expected> seen;
    for (const watch::Target& t : targets)
        seen.push_back({t.folder, t.tree, t.names});
    return seen;
}

// It stands in the same namespace as Expected so that the comparison of two vectors inside
// EXPECT_EQ finds it through its argument's type.
bool operator==(const Expected& a, const Expected& b)
{
    return a.folder == b.folder && a.tree == b.tree && a.names == b.names;
}

// GoogleTest finds this by its name and argument type and prints a failed comparison with it, for
// instance "/f { bookmarks.json }" or, for a tree, "/fav (tree) { }".
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.folder << (e.tree ? " (tree)" : "") << " {";
    for (const std::string& name : e.names)
        *os << " " << name;
    *os << " }";
}

TEST(WatchTarget, WhatEachSourceIsWatchedBy)
{
    TempDir dir;
    const std::string firefox = dir.makeDir("firefox");
    // An empty file will do: the folder is recognised by the file's name, not by what is in it.
    dir.writeFile("firefox/places.sqlite", "");
    const std::string falkon = dir.makeDir("falkon");
    dir.writeFile("falkon/bookmarks.json", "{}");
    const std::string konqueror = dir.makeDir("konqueror");
    dir.writeFile("konqueror/bookmarks.xml", "<xbel/>");
    // Only the quickmarks are created; the bookmarks folder is expected among the targets although
    // it does not exist yet.
    const std::string qutebrowser = dir.makeDir("qutebrowser");
    dir.writeFile("qutebrowser/quickmarks", "a https://a.example/\n");
    const std::string empty = dir.makeDir("empty");
    // SQLite can commit into the -wal file and leave the database file itself unchanged until a
    // checkpoint, so the companions have to count as well.
    const std::vector<std::string> places = {"places.sqlite", "places.sqlite-wal", "places.sqlite-journal"};
    // Naming one of these files brings in all four: the cases for Bookmarks and AccountBookmarks
    // expect the same list.
    const std::vector<std::string> chromium = {"Bookmarks", "AccountBookmarks", "EncryptedBookmarks2",
                                               "EncryptedAccountBookmarks2"};
    struct Case {
        pages::SourceKind kind;
        std::string source;
        std::vector<Expected> targets;
    } cases[] = {
        {pages::SourceKind::FavoritesFolder, dir / "fav", {{dir / "fav", true, {}}}},
        // A file the table knows by its name, with what belongs to it.
        {pages::SourceKind::BookmarkFile, dir / "p/places.sqlite", {{dir / "p", false, places}}},
        {pages::SourceKind::BookmarkFile, dir / "c/Bookmarks", {{dir / "c", false, chromium}}},
        {pages::SourceKind::BookmarkFile, dir / "c/AccountBookmarks", {{dir / "c", false, chromium}}},
        {pages::SourceKind::BookmarkFile, dir / "q/bookmarks/urls",
         {{dir / "q/bookmarks", false, {"urls"}}, {dir / "q", false, {"quickmarks"}}}},
        {pages::SourceKind::BookmarkFile, dir / "q/quickmarks",
         {{dir / "q/bookmarks", false, {"urls"}}, {dir / "q", false, {"quickmarks"}}}},
        {pages::SourceKind::BookmarkFile, dir / "f/bookmarks.json", {{dir / "f", false, {"bookmarks.json"}}}},
        // "urls" is qutebrowser's only in its bookmarks folder.
        {pages::SourceKind::BookmarkFile, dir / "x/urls", {{dir / "x", false, {"urls", "urls-wal", "urls-journal"}}}},
        // Any other file: itself, with what a database writes beside it.
        {pages::SourceKind::BookmarkFile, "bookmarks.html",
         {{".", false, {"bookmarks.html", "bookmarks.html-wal", "bookmarks.html-journal"}}}},
        {pages::SourceKind::BookmarkFile, "/b.html", {{"/", false, {"b.html", "b.html-wal", "b.html-journal"}}}},
        // A profile folder stands for its browser's files.
        {pages::SourceKind::BookmarkFile, firefox, {{firefox, false, places}}},
        {pages::SourceKind::BookmarkFile, falkon, {{falkon, false, {"bookmarks.json"}}}},
        {pages::SourceKind::BookmarkFile, konqueror, {{konqueror, false, {"bookmarks.xml"}}}},
        {pages::SourceKind::BookmarkFile, qutebrowser,
         {{qutebrowser + "/bookmarks", false, {"urls"}}, {qutebrowser, false, {"quickmarks"}}}},
        // ... and one that holds none yet for every browser's.
        {pages::SourceKind::BookmarkFile, empty,
         {{empty, false,
           {"places.sqlite", "places.sqlite-wal", "places.sqlite-journal", "Bookmarks", "AccountBookmarks",
            "EncryptedBookmarks2", "EncryptedAccountBookmarks2", "bookmarks.json", "bookmarks.xml", "quickmarks"}},
          {empty + "/bookmarks", false, {"urls"}}}},
    };
    for (const Case& c : cases) {
        pages::Request request;
        request.sourceKind = c.kind;
        request.source = c.source;
        const std::vector<watch::Target> targets = watch::TargetsOf(request);
        EXPECT_EQ(Seen(targets), c.targets) << c.source;
        // Each target keeps the path as it was requested, even where the watched folder is another
        // one: q/quickmarks is also watched through q/bookmarks.
        for (const watch::Target& target : targets)
            EXPECT_EQ(target.source, c.source);
    }
}

TEST(WatchTarget, SeveralSourcesEachWithTheirOwnTargets)
{
    TempDir dir;
    const std::string qutebrowser = dir.makeDir("qutebrowser");
    dir.writeFile("qutebrowser/bookmarks/urls", "https://a.example/ A\n");
    pages::Request request;
    request.sourceKind = pages::SourceKind::BookmarkFile;
    // One source is a file that does not exist, the other a profile folder that does.
    request.sources = {{dir / "c/Bookmarks", "Chromium"}, {qutebrowser, "qutebrowser"}};
    request.source = request.sources.front().path;
    const std::vector<watch::Target> targets = watch::TargetsOf(request);
    // One target for the Chromium file and two for the qutebrowser folder, in the order of the
    // sources. An ASSERT, because the lines below index them.
    ASSERT_EQ(targets.size(), 3U);
    EXPECT_EQ(targets[0].source, dir / "c/Bookmarks");
    EXPECT_EQ(targets[0].folder, dir / "c");
    EXPECT_EQ(targets[1].source, qutebrowser);
    EXPECT_EQ(targets[1].folder, qutebrowser + "/bookmarks");
    EXPECT_EQ(targets[2].source, qutebrowser);
    EXPECT_EQ(targets[2].names, std::vector<std::string>{"quickmarks"});
}

// Where the run shows the browser's icons (the modern page, the export),
// the icon store beside the bookmark file counts too, with its logs.
TEST(WatchTarget, TheIconStoreCountsWhereTheIconsAreShown)
{
    TempDir dir;
    // A Firefox profile: its own files are all in one folder.
    const std::string profile = dir.makeDir("profile");
    dir.writeFile("profile/places.sqlite", "");
    const std::vector<std::string> firefox{"favicons.sqlite", "favicons.sqlite-wal"};
    const std::vector<std::string> chromium{"Favicons", "Favicons-journal", "Favicons-wal"};
    struct Case {
        std::string source;
        // Modern shows the icons by itself; the other layouts used here do so only together with
        // an export.
        pages::Layout layout;
        // The path of the bookmark export, empty for none. With one, the icon store counts even
        // for Layout::List.
        std::string exported;
        std::vector<std::string> added; // the names counted beyond the bookmark file's own
    } cases[] = {
        {dir / "p/places.sqlite", pages::Layout::Modern, "", firefox},
        {dir / "c/Bookmarks", pages::Layout::Modern, "", chromium},
        {profile, pages::Layout::Modern, "", {"favicons.sqlite", "favicons.sqlite-wal", "Favicons", "Favicons-journal", "Favicons-wal"}},
        {dir / "c/Bookmarks", pages::Layout::List, dir / "b.html", chromium},
        // The classic pages show no icons; other files have no store beside them.
        {dir / "p/places.sqlite", pages::Layout::List, "", {}},
        {dir / "c/Bookmarks", pages::Layout::TopFrames, "", {}},
        {dir / "bookmarks.html", pages::Layout::Modern, "", {}},
    };
    for (const Case& c : cases) {
        pages::Request request;
        request.sourceKind = pages::SourceKind::BookmarkFile;
        request.source = c.source;
        request.layout = c.layout;
        request.exportBookmarks = c.exported;
        // The same request without modern page and export gives the bookmark file's own names, so
        // the table lists only what the icons add.
        pages::Request plain = request;
        plain.layout = pages::Layout::List;
        plain.exportBookmarks.clear();
        const std::vector<watch::Target> plainTargets = watch::TargetsOf(plain);
        const std::vector<watch::Target> targets = watch::TargetsOf(request);
        // The comparison looks at the first target alone, so a case must have a source watched in
        // one folder; qutebrowser, with its two, would stop here.
        ASSERT_EQ(plainTargets.size(), 1U) << c.source;
        ASSERT_EQ(targets.size(), 1U) << c.source;
        // The icon names must follow the bookmark file's own, as the order counts in the
        // comparison.
        std::vector<std::string> names = plainTargets.front().names;
        names.insert(names.end(), c.added.begin(), c.added.end());
        const watch::Target& target = targets.front();
        EXPECT_EQ(target.names, names) << c.source;
        // Where names were added, the first of them must count; where none were, "favicons.sqlite"
        // must not. So c/Bookmarks is asked for "Favicons" and expects true, bookmarks.html is
        // asked for "favicons.sqlite" and expects false.
        EXPECT_EQ(watch::Counts(target, c.added.empty() ? "favicons.sqlite" : c.added.front()), !c.added.empty())
            << c.source;
        // SQLite's -shm file is only an index to the log, and readers write to it too, so a change
        // there is no sign of new content.
        EXPECT_FALSE(watch::Counts(target, "favicons.sqlite-shm")) << c.source;
    }
}

TEST(WatchTarget, ATreeCountsEveryNameAFileOnlyItsOwn)
{
    pages::Request request;
    request.sourceKind = pages::SourceKind::BookmarkFile;
    request.source = "/x/places.sqlite";
    const watch::Target file = watch::TargetsOf(request).front();
    EXPECT_TRUE(watch::Counts(file, "places.sqlite-wal"));
    EXPECT_FALSE(watch::Counts(file, "places.sqlite-shm"));
    // Neither the modern layout nor an export is set, so the icon store beside the file does not
    // count.
    EXPECT_FALSE(watch::Counts(file, "favicons.sqlite"));
    request.sourceKind = pages::SourceKind::FavoritesFolder;
    // Only the kind has changed: the same path is now taken as a folder, and any name below it
    // counts.
    EXPECT_TRUE(watch::Counts(watch::TargetsOf(request).front(), "anything.url"));
    // FileTarget takes the file's own name alone, without the -wal and -journal names that
    // TargetsOf adds for a file it does not know.
    EXPECT_EQ(watch::FileTarget("/home/u/.config/zelk/zelk.ini").names, std::vector<std::string>{"zelk.ini"});
}

} // namespace
