// zelk-convert --watch run for real on temporary trees and files, with the
// kernel's own reports: the tests wait (with a generous bound) on what the
// program writes to standard error and on the pages' bytes.
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/IconStore.h"
#include "support/BrowserFiles.h"
#include "support/IconStores.h"
#include "support/ConvertRunner.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::ConvertSetup;
using testing_support::ConvertTree;
using testing_support::ReadFile;
using testing_support::RunningConvert;
using testing_support::ShortcutFile;
using testing_support::TempDir;
using testing_support::WaitUntil;

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// How many times `part` occurs in `text`.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The lines that tell a rewrite of the pages.
constexpr const char* kRewritten = "書き込みました";
constexpr const char* kCreated = "ページを作成しました";

// A watch on a Favorites tree and its pages.
struct Watching {
    ConvertTree t;
    std::string page = t.out + "/link.html";

    std::string Page() const { return ReadFile(page); }
    // Waits until the page holds (or lacks) `part`.
    bool PageHolds(const std::string& part, bool holds = true) const
    {
        return WaitUntil([&] { return Holds(Page(), part) == holds; });
    }
};

// Ends a watch with SIGTERM: it exits with 0.
void Stop(RunningConvert& watch)
{
    ASSERT_TRUE(watch.Signal(SIGTERM));
    const testing_support::ConvertOutcome o = watch.Wait();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.signal, 0);
}

bool ErrHolds(const RunningConvert& watch, const std::string& part)
{
    return WaitUntil([&] { return Holds(watch.Err(), part); });
}

TEST(ZelkConvertWatch, AShortcutAddedRenamedAndRemoved)
{
    Watching w;
    w.t.dir.writeFile("fav/a.url", ShortcutFile("http://a.example/"));
    RunningConvert watch(w.t.Args({"--watch"}));
    ASSERT_TRUE(w.PageHolds("http://a.example/")) << watch.Err();
    ASSERT_TRUE(ErrHolds(watch, kCreated)) << watch.Err();

    w.t.dir.writeFile("fav/b.url", ShortcutFile("http://b.example/"));
    ASSERT_TRUE(w.PageHolds("http://b.example/")) << watch.Err();
    EXPECT_TRUE(ErrHolds(watch, w.t.fav + "/b.url")) << watch.Err();

    std::filesystem::rename(w.t.fav + "/b.url", w.t.fav + "/renamed.url");
    ASSERT_TRUE(w.PageHolds(">renamed<")) << w.Page();

    std::filesystem::remove(w.t.fav + "/renamed.url");
    ASSERT_TRUE(w.PageHolds("http://b.example/", false)) << watch.Err();
    EXPECT_TRUE(Holds(w.Page(), "http://a.example/"));
    Stop(watch);
}

TEST(ZelkConvertWatch, AFolderAddedWithShortcutsInsideAndRemoved)
{
    Watching w;
    w.t.dir.writeFile("fav/a.url", ShortcutFile("http://a.example/"));
    RunningConvert watch(w.t.Args({"--watch"}));
    ASSERT_TRUE(w.PageHolds("http://a.example/")) << watch.Err();

    // A whole tree moved in at once: what was in it before its watch counts.
    w.t.dir.writeFile("staged/News/Deep/n.url", ShortcutFile("http://n.example/"));
    std::filesystem::rename(w.t.dir / "staged/News", w.t.fav + "/News");
    ASSERT_TRUE(w.PageHolds("http://n.example/")) << watch.Err();
    // And the folders it brought are watched too.
    w.t.dir.writeFile("fav/News/Deep/later.url", ShortcutFile("http://later.example/"));
    ASSERT_TRUE(w.PageHolds("http://later.example/")) << watch.Err();
    // A folder made in place, then filled.
    w.t.dir.makeDir("fav/Made");
    w.t.dir.writeFile("fav/Made/m.url", ShortcutFile("http://m.example/"));
    ASSERT_TRUE(w.PageHolds("http://m.example/")) << watch.Err();

    std::filesystem::remove_all(w.t.fav + "/News");
    ASSERT_TRUE(w.PageHolds("http://later.example/", false)) << watch.Err();
    EXPECT_FALSE(Holds(w.Page(), "http://n.example/"));
    EXPECT_TRUE(Holds(w.Page(), "http://m.example/"));
    Stop(watch);
}

// A Chromium Bookmarks file holding one bookmark on the bar.
std::string ChromiumBookmarks(const std::string& url)
{
    return R"({"roots":{"bookmark_bar":{"type":"folder","name":"Bookmarks bar","children":[)"
           R"({"type":"url","name":"one","url":")" + url + R"("}]},)"
           R"("other":{"type":"folder","name":"Other bookmarks","children":[]}},"version":1})";
}

TEST(ZelkConvertWatch, AChromiumBookmarksFileReplacedByRenameAndOneCutShort)
{
    TempDir dir;
    const std::string profile = dir.makeDir("Default");
    const std::string file = dir.writeFile("Default/Bookmarks", ChromiumBookmarks("https://first.example/"));
    const std::string out = dir.makeDir("out");
    const std::string ini = dir.writeFile("zelk.ini", "");
    RunningConvert watch({"--settings", ini, "--bookmarks", file, "--out", out, "--watch"});
    const std::string page = out + "/link.html";
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "https://first.example/"); })) << watch.Err();

    // As Chromium writes it: a new file renamed over the old one.
    dir.writeFile("Default/Bookmarks.tmp", ChromiumBookmarks("https://second.example/"));
    std::filesystem::rename(profile + "/Bookmarks.tmp", file);
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "https://second.example/"); })) << watch.Err();

    // Cut short while being written: the last good pages stay, and it is said.
    const std::string good = ReadFile(page);
    const std::string whole = ChromiumBookmarks("https://third.example/");
    dir.writeFile("Default/Bookmarks.tmp", whole.substr(0, whole.size() / 2));
    std::filesystem::rename(profile + "/Bookmarks.tmp", file);
    ASSERT_TRUE(ErrHolds(watch, "ページは前のままです")) << watch.Err();
    EXPECT_EQ(ReadFile(page), good);

    // Whole again: taken up.
    dir.writeFile("Default/Bookmarks.tmp", whole);
    std::filesystem::rename(profile + "/Bookmarks.tmp", file);
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "https://third.example/"); })) << watch.Err();
    Stop(watch);
}

TEST(ZelkConvertWatch, SeveralSourcesEachFollowedWithAllTheirFiles)
{
    TempDir dir;
    const std::string chromium = dir.makeDir("Default");
    dir.writeFile("Default/Bookmarks", ChromiumBookmarks("https://first.example/"));
    const std::string qutebrowser = dir.makeDir("qutebrowser");
    dir.writeFile("qutebrowser/bookmarks/urls", "https://url.example/ A bookmark\n");
    dir.writeFile("qutebrowser/quickmarks", "mark https://mark1.example/\n");
    const std::string out = dir.makeDir("out");
    const std::string ini = dir.writeFile("zelk.ini", "");
    RunningConvert watch(
        {"--settings", ini, "--bookmarks", chromium, "--bookmarks", qutebrowser, "--out", out, "--watch"});
    const std::string page = out + "/link.html";
    ASSERT_TRUE(WaitUntil([&] {
        const std::string text = ReadFile(page);
        return Holds(text, "https://first.example/") && Holds(text, "https://mark1.example/");
    })) << watch.Err();

    // qutebrowser's quickmarks, which are no file of its bookmarks folder.
    dir.writeFile("qutebrowser/quickmarks.tmp", "mark https://mark2.example/\n");
    std::filesystem::rename(qutebrowser + "/quickmarks.tmp", qutebrowser + "/quickmarks");
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "https://mark2.example/"); })) << watch.Err();

    // The first source is followed as well.
    dir.writeFile("Default/Bookmarks.tmp", ChromiumBookmarks("https://second.example/"));
    std::filesystem::rename(chromium + "/Bookmarks.tmp", chromium + "/Bookmarks");
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "https://second.example/"); })) << watch.Err();
    EXPECT_TRUE(Holds(ReadFile(page), "https://mark2.example/"));
    EXPECT_TRUE(Holds(ReadFile(page), "https://url.example/"));
    Stop(watch);
}

TEST(ZelkConvertWatch, PlacesWrittenInWalModeAsFirefoxWritesThem)
{
    TempDir dir;
    const std::string file = dir.writeFile("profile/places.sqlite",
                                           ReadFile(testing_support::BrowserFile("firefox/places.sqlite")));
    const std::string out = dir.makeDir("out");
    const std::string ini = dir.writeFile("zelk.ini", "");
    sqlite3* firefox = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &firefox), SQLITE_OK);
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close(db); }
    } close{firefox};
    testing_support::Exec(firefox, "PRAGMA journal_mode=WAL");
    testing_support::Exec(firefox, "PRAGMA wal_autocheckpoint=0");

    RunningConvert watch({"--settings", ini, "--bookmarks", file, "--out", out, "--watch"});
    const std::string page = out + "/link.html";
    ASSERT_TRUE(ErrHolds(watch, kCreated)) << watch.Err();

    // The connection stays open, as Firefox's does: the change is in the log.
    testing_support::Exec(firefox, "INSERT INTO moz_places (id, url, guid) VALUES (900, 'https://wal.example/', 'walplace0001')");
    testing_support::Exec(firefox, "INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid)"
                                   " VALUES (1, 900, 3, 2, 'in the log', 'walbookmark1')");
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "https://wal.example/"); })) << watch.Err();
    Stop(watch);
}

// The modern page shows the browser's icons: an icon stored by the browser
// after the page was written (its Favicons changed in place, with its
// rollback journal, as Chromium writes it) makes the watch rewrite the page.
TEST(ZelkConvertWatch, AnIconStoredByTheBrowserRewritesTheModernPage)
{
    TempDir dir;
    const std::string profile = testing_support::MakeChromiumProfile(dir, "chromium", "Default");
    const std::string out = dir.makeDir("out");
    const std::string ini = dir.writeFile("zelk.ini", "");
    sqlite3* store = testing_support::OpenChromiumIconStore(profile + "/Favicons");
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close(db); }
    } close{store};
    const std::string image = bookmarks::ImageDataUrl(testing_support::kGreenPng);

    RunningConvert watch({"--settings", ini, "--bookmarks", profile + "/Bookmarks", "--out", out, "--layout", "modern",
                          "--watch"});
    const std::string page = out + "/link.html";
    ASSERT_TRUE(ErrHolds(watch, kCreated)) << watch.Err();
    EXPECT_FALSE(Holds(ReadFile(page), image));

    bookmarks::Folder tree;
    ASSERT_FALSE(bookmarks::ReadFile(profile + "/Bookmarks", tree));
    testing_support::AddChromiumIcon(store, {tree.folders()[0]->links()[0].url, "https://x.example/favicon.ico", 16,
                                             testing_support::kGreenPng});
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), image); })) << watch.Err();
    Stop(watch);
}

TEST(ZelkConvertWatch, ABurstOfAThousandChangesGivesFewRewrites)
{
    Watching w;
    w.t.dir.writeFile("fav/a.url", ShortcutFile("http://a.example/"));
    RunningConvert watch(w.t.Args({"--watch"}));
    ASSERT_TRUE(ErrHolds(watch, kCreated)) << watch.Err();

    for (int i = 0; i < 1000; ++i)
        w.t.dir.writeFile("fav/Burst/s" + std::to_string(i) + ".url",
                          ShortcutFile("http://burst.example/" + std::to_string(i)));
    ASSERT_TRUE(w.PageHolds("http://burst.example/999")) << watch.Err();
    for (int i = 0; i < 1000; i += 111)
        EXPECT_TRUE(Holds(w.Page(), "http://burst.example/" + std::to_string(i) + "\"")) << i;
    Stop(watch);
    // Each rewrite waits for the burst to settle, or for its longest wait:
    // far fewer than the changes, whatever the machine's pace.
    const std::size_t rewrites = Occurrences(watch.Wait().err, kRewritten);
    EXPECT_GE(rewrites, 1U);
    EXPECT_LE(rewrites, 50U);
}

TEST(ZelkConvertWatch, PagesThatWouldBeTheSameAreNotWritten)
{
    Watching w;
    w.t.dir.writeFile("fav/a.url", ShortcutFile("http://a.example/"));
    RunningConvert watch(w.t.Args({"--watch", "--layout", "1"}));
    ASSERT_TRUE(ErrHolds(watch, kCreated)) << watch.Err();
    struct stat before {};
    ASSERT_EQ(::stat(w.page.c_str(), &before), 0);

    // The same shortcut written again (a new file renamed over it, so that
    // no rewrite can see it half written): a change, but the same pages.
    w.t.dir.writeFile("staged.url", ShortcutFile("http://a.example/"));
    std::filesystem::rename(w.t.dir / "staged.url", w.t.fav + "/a.url");
    ASSERT_TRUE(ErrHolds(watch, "ページは変わりません")) << watch.Err();
    for (const char* name : {"/link.html", "/linkidx.html", "/frame.html"}) {
        struct stat after {};
        ASSERT_EQ(::stat((w.t.out + name).c_str(), &after), 0) << name;
        if (std::string(name) == "/link.html") {
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
    }
    EXPECT_EQ(Occurrences(watch.Err(), kRewritten), 0U) << watch.Err();
    Stop(watch);
}

TEST(ZelkConvertWatch, SigtermDuringARewriteLeavesWholePagesAndNoTemporary)
{
    Watching w;
    w.t.dir.writeFile("fav/a.url", ShortcutFile("http://a.example/"));
    // Once the hold file is there, every write into the output folder waits
    // for it to go.
    const std::string hold = w.t.dir / "hold";
    const std::string stalled = w.t.dir / "stalled";
    ConvertSetup setup;
    setup.env = testing_support::FaultEnv("write", "", w.t.out, 1, "stall", 0);
    setup.env.push_back("ZELK_FAULT_HOLD=" + hold);
    setup.env.push_back("ZELK_FAULT_STALLED=" + stalled);
    RunningConvert watch(w.t.Args({"--watch"}), setup);
    ASSERT_TRUE(ErrHolds(watch, kCreated)) << watch.Err();
    const std::string old = w.Page();
    std::remove(stalled.c_str());

    w.t.dir.writeFile("hold", "");
    w.t.dir.writeFile("fav/b.url", ShortcutFile("http://b.example/"));
    ASSERT_TRUE(WaitUntil([&] { return testing_support::FileExists(stalled); })) << watch.Err();
    ASSERT_TRUE(watch.Signal(SIGTERM));
    std::remove(hold.c_str());
    const testing_support::ConvertOutcome o = watch.Wait();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // The write under way was finished: the page is whole, the one a run
    // makes of the tree.
    const std::string page = w.Page();
    EXPECT_TRUE(Holds(page, "http://b.example/")) << page;
    const std::string again = w.t.dir.makeDir("again");
    ASSERT_EQ(testing_support::RunConvert({"--settings", w.t.ini, "--favorites", w.t.fav, "--out", again}).exitCode, 0);
    EXPECT_EQ(page, ReadFile(again + "/link.html"));
    for (const auto& entry : std::filesystem::directory_iterator(w.t.out))
        EXPECT_EQ(entry.path().filename(), "link.html");
    EXPECT_NE(old, page);
}

TEST(ZelkConvertWatch, ASourceRemovedIsWaitedForAndTakenUpAgain)
{
    Watching w;
    w.t.dir.writeFile("fav/a.url", ShortcutFile("http://a.example/"));
    RunningConvert watch(w.t.Args({"--watch"}));
    ASSERT_TRUE(ErrHolds(watch, kCreated)) << watch.Err();

    std::filesystem::rename(w.t.fav, w.t.dir / "away");
    ASSERT_TRUE(ErrHolds(watch, "戻るまで待ちます")) << watch.Err();
    EXPECT_TRUE(Holds(w.Page(), "http://a.example/"));

    w.t.dir.writeFile("away/back.url", ShortcutFile("http://back.example/"));
    std::filesystem::rename(w.t.dir / "away", w.t.fav);
    ASSERT_TRUE(w.PageHolds("http://back.example/")) << watch.Err();
    // Watched again as before.
    w.t.dir.writeFile("fav/again.url", ShortcutFile("http://again.example/"));
    ASSERT_TRUE(w.PageHolds("http://again.example/")) << watch.Err();
    Stop(watch);
}

TEST(ZelkConvertWatch, BeyondTheKernelsLimitFoldersAreRescanned)
{
    Watching w;
    w.t.dir.writeFile("fav/a.url", ShortcutFile("http://a.example/"));
    w.t.dir.writeFile("fav/Unwatched/x.url", ShortcutFile("http://x.example/"));
    ConvertSetup setup;
    setup.env = testing_support::FaultEnv("inotify_add_watch", "ENOSPC", "/fav/Unwatched", 1, "fail", 0);
    setup.env.push_back("ZELK_WATCH_RESCAN_MS=100");
    RunningConvert watch(w.t.Args({"--watch"}), setup);
    ASSERT_TRUE(ErrHolds(watch, "fs.inotify.max_user_watches")) << watch.Err();
    EXPECT_TRUE(Holds(watch.Err(), "残りの 1 個")) << watch.Err();
    ASSERT_TRUE(w.PageHolds("http://x.example/")) << watch.Err();

    w.t.dir.writeFile("fav/Unwatched/y.url", ShortcutFile("http://y.example/"));
    ASSERT_TRUE(w.PageHolds("http://y.example/")) << watch.Err();
    // The folders with a watch still have it.
    w.t.dir.writeFile("fav/z.url", ShortcutFile("http://z.example/"));
    ASSERT_TRUE(w.PageHolds("http://z.example/")) << watch.Err();
    Stop(watch);
}

TEST(ZelkConvertWatch, ANewSettingsFileIsFollowed)
{
    TempDir dir;
    dir.writeFile("first/a.url", ShortcutFile("http://first.example/"));
    dir.writeFile("second/b.url", ShortcutFile("http://second.example/"));
    const std::string out = dir.makeDir("out");
    const auto settings = [&](const std::string& favorites) {
        return "[ITEMS]\r\nFAVORITEDIR=" + dir / favorites + "\r\nSAVEDIR=" + out + "\r\n";
    };
    const std::string ini = dir.writeFile("zelk.ini", settings("first"));
    RunningConvert watch({"--settings", ini, "--watch"});
    const std::string page = out + "/link.html";
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "http://first.example/"); })) << watch.Err();

    // The window saves its settings (a new file in place of the old): the
    // Favorites folder they name now is the one converted and watched.
    dir.writeFile("zelk.ini.new", settings("second"));
    std::filesystem::rename(dir / "zelk.ini.new", ini);
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "http://second.example/"); })) << watch.Err();
    dir.writeFile("second/c.url", ShortcutFile("http://third.example/"));
    ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(page), "http://third.example/"); })) << watch.Err();
    Stop(watch);
}

TEST(ZelkConvertWatch, WatchAndOpenTogetherAreAMistake)
{
    ConvertTree t;
    const testing_support::ConvertOutcome o = testing_support::RunConvert(t.Args({"--watch", "--open"}));
    EXPECT_EQ(o.exitCode, 64) << o.err;
    EXPECT_TRUE(Holds(o.err, "--watch")) << o.err;
}

} // namespace
