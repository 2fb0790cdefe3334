#include "watch/Target.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

TEST(WatchTarget, WhatEachSourceIsWatchedBy)
{
    TempDir dir;
    const std::string profile = dir.makeDir("profile");
    struct Case {
        pages::SourceKind kind;
        std::string source;
        std::string folder;
        bool tree;
        std::vector<std::string> names;
    } cases[] = {
        {pages::SourceKind::FavoritesFolder, dir / "fav", dir / "fav", true, {}},
        {pages::SourceKind::BookmarkFile, dir / "p/places.sqlite", dir / "p", false,
         {"places.sqlite", "places.sqlite-wal", "places.sqlite-journal"}},
        {pages::SourceKind::BookmarkFile, dir / "c/Bookmarks", dir / "c", false,
         {"Bookmarks", "Bookmarks-wal", "Bookmarks-journal", "AccountBookmarks"}},
        {pages::SourceKind::BookmarkFile, "bookmarks.html", ".", false,
         {"bookmarks.html", "bookmarks.html-wal", "bookmarks.html-journal"}},
        {pages::SourceKind::BookmarkFile, "/b.html", "/", false, {"b.html", "b.html-wal", "b.html-journal"}},
        // A profile folder stands for the bookmark files it may hold.
        {pages::SourceKind::BookmarkFile, profile, profile, false,
         {"places.sqlite", "places.sqlite-wal", "Bookmarks", "AccountBookmarks"}},
    };
    for (const Case& c : cases) {
        pages::Request request;
        request.sourceKind = c.kind;
        request.source = c.source;
        const watch::Target target = watch::TargetOf(request);
        EXPECT_EQ(target.source, c.source);
        EXPECT_EQ(target.folder, c.folder) << c.source;
        EXPECT_EQ(target.tree, c.tree) << c.source;
        EXPECT_EQ(target.names, c.names) << c.source;
    }
}

// Where the run shows the browser's icons (the modern page, the export),
// the icon store beside the bookmark file counts too, with its logs.
TEST(WatchTarget, TheIconStoreCountsWhereTheIconsAreShown)
{
    TempDir dir;
    const std::string profile = dir.makeDir("profile");
    const std::vector<std::string> firefox{"favicons.sqlite", "favicons.sqlite-wal"};
    const std::vector<std::string> chromium{"Favicons", "Favicons-journal", "Favicons-wal"};
    struct Case {
        std::string source;
        pages::Layout layout;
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
        pages::Request plain = request;
        plain.layout = pages::Layout::List;
        plain.exportBookmarks.clear();
        std::vector<std::string> names = watch::TargetOf(plain).names;
        names.insert(names.end(), c.added.begin(), c.added.end());
        const watch::Target target = watch::TargetOf(request);
        EXPECT_EQ(target.names, names) << c.source;
        EXPECT_EQ(watch::Counts(target, c.added.empty() ? "favicons.sqlite" : c.added.front()), !c.added.empty())
            << c.source;
        EXPECT_FALSE(watch::Counts(target, "favicons.sqlite-shm")) << c.source;
    }
}

TEST(WatchTarget, ATreeCountsEveryNameAFileOnlyItsOwn)
{
    pages::Request request;
    request.sourceKind = pages::SourceKind::BookmarkFile;
    request.source = "/x/places.sqlite";
    const watch::Target file = watch::TargetOf(request);
    EXPECT_TRUE(watch::Counts(file, "places.sqlite-wal"));
    EXPECT_FALSE(watch::Counts(file, "places.sqlite-shm"));
    EXPECT_FALSE(watch::Counts(file, "favicons.sqlite"));
    request.sourceKind = pages::SourceKind::FavoritesFolder;
    EXPECT_TRUE(watch::Counts(watch::TargetOf(request), "anything.url"));
    EXPECT_EQ(watch::FileTarget("/home/u/.config/zelk/zelk.ini").names, std::vector<std::string>{"zelk.ini"});
}

} // namespace
