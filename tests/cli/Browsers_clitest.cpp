// zelk-convert with what the browsers themselves keep: Firefox's
// places.sqlite and backups, Chromium's Bookmarks in either language, a
// browser's name for --bookmarks, --list-browsers.
#include "platform/ShiftJis.h"
#include "support/BrowserFiles.h"
#include "support/ConvertRunner.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

using testing_support::BrowserFile;
using testing_support::Exec;
using testing_support::ConvertOutcome;
using testing_support::ConvertSetup;
using testing_support::ReadFile;
using testing_support::TempDir;

// An empty settings file, a fake home and the runs' output folders.
struct Workspace {
    // Declared first because members are initialized in declaration order and the initializers of
    // `ini` and `home` below both call it.
    TempDir dir;
    std::string ini = dir.writeFile("zelk.ini", "");
    std::string home = dir.makeDir("home");
    // Counts the calls of Pages, which number their output folders out1, out2 and so on, so that
    // no call reads pages left by an earlier one.
    int runs = 0;

    // Adds the two variables behind whatever the caller passes. Both point into the fake home, so
    // that browser profiles are looked for there and not in the home of whoever runs the tests.
    std::vector<std::string> HomeEnv(std::vector<std::string> more = {}) const
    {
        more.push_back("HOME=" + home);
        more.push_back("XDG_CONFIG_HOME=" + home + "/.config");
        return more;
    }
    // Does not judge the result: callers check the exit code and output themselves, since many of
    // them expect a failure.
    ConvertOutcome Run(std::vector<std::string> args, std::vector<std::string> env = {},
                       std::function<void()> inChild = {}) const
    {
        // Goes in front of the caller's arguments: {"--list-browsers"} becomes --settings, the
        // path of zelk.ini, --list-browsers.
        args.insert(args.begin(), {"--settings", ini});
        ConvertSetup setup;
        setup.env = HomeEnv(std::move(env));
        setup.inChild = std::move(inChild);
        return testing_support::RunConvert(args, setup);
    }
    // The pages of `source` in `layout`, all three (empty where not written).
    std::string Pages(const std::string& source, const char* layout = "1", std::vector<std::string> env = {})
    {
        const std::string out = dir.makeDir("out" + std::to_string(++runs));
        const ConvertOutcome o = Run({"--bookmarks", source, "--out", out, "--layout", layout, "--quiet"}, env);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a string.
        EXPECT_EQ(o.exitCode, 0) << source << ": " << o.err;
        // Joined into one string so that a single comparison covers all three pages. The
        // separators keep text that moved from one page to the next from comparing equal.
        return ReadFile(out + "/link.html") + "\n--\n" + ReadFile(out + "/linkidx.html") + "\n--\n"
               + ReadFile(out + "/frame.html");
    }
};

TEST(ZelkConvertBrowsers, PlacesAndTheExportOfTheSameProfileGiveTheSamePages)
{
    Workspace s;
    for (const char* layout : {"0", "1", "2"}) {
        const std::string places = s.Pages(BrowserFile("firefox/places.sqlite"), layout);
        // The pages are written in Shift_JIS, so the UTF-8 text typed here is converted before the
        // bytes are searched. These two checks also keep the comparison below from passing on two
        // empty results.
        EXPECT_NE(places.find(sjis::FromUtf8("メニュー直下 Menu top")), std::string::npos);
        EXPECT_NE(places.find(sjis::FromUtf8("NAME=\"Bookmarks Toolbar\"")), std::string::npos);
        EXPECT_EQ(places, s.Pages(BrowserFile("firefox/bookmarks.html"), layout)) << "layout " << layout;
        EXPECT_EQ(s.Pages(BrowserFile("firefox/bookmarks-backup.jsonlz4"), layout),
                  s.Pages(BrowserFile("firefox/bookmarks-backup.json"), layout));
    }
}

// A running Firefox moves what its log holds into the database between the
// read of the database and the read of the log: the two are read again, and
// the pages hold what was in the log and what was written last.
TEST(ZelkConvertBrowsers, PlacesCheckpointedWhileTheyAreReadAreReadAgain)
{
    Workspace s;
    // A copy, because the test writes to the database while the program reads it.
    const std::string file = s.dir.writeFile("places.sqlite", ReadFile(BrowserFile("firefox/places.sqlite")));
    sqlite3* firefox = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &firefox), SQLITE_OK);
    // The ASSERTs below leave the test early, and this closes the connection on those ways out
    // too. It has to stay open until then: SQLite checkpoints and removes the log when the last
    // connection closes.
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close(db); }
    } close{firefox};
    Exec(firefox, "PRAGMA journal_mode=WAL");
    // Without this SQLite could checkpoint by itself after a commit. The rows have to stay in the
    // log until the explicit checkpoint below.
    Exec(firefox, "PRAGMA wal_autocheckpoint=0");
    // The bookmark inserted next points to this row through its fk of 900; the second pair below
    // does the same with 901.
    Exec(firefox, "INSERT INTO moz_places (id, url, guid) VALUES (900, 'https://example.jp/wal', 'walplace0001')");
    Exec(firefox, "INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid)"
                  " VALUES (1, 900, 3, 2, 'in the log', 'walbookmark1')");

    // zelk-convert stops as it opens the log, until the hold file is gone.
    const std::string hold = s.dir.writeFile("hold", "");
    // Not created here: its appearance tells the test that the program has stopped. With the hold
    // file, which the test removes to let it go on, it forms the handshake between the two.
    const std::string stalled = s.dir / "stalled";
    // The fault is tied to the name of the log, not of the database, which puts the stop between
    // the two reads.
    std::vector<std::string> env = testing_support::FaultEnv("open", "", "places.sqlite-wal", 1, "stall", 1);
    env.push_back("ZELK_FAULT_HOLD=" + hold);
    env.push_back("ZELK_FAULT_STALLED=" + stalled);
    const std::string out = s.dir.makeDir("out");
    // Run blocks until the program ends, while this thread has to go on writing to the database.
    // The policy must be launch::async: a deferred call would not start until get(), and the loop
    // below would not end. What the lambda captures by reference is declared before `run` and so
    // outlives it.
    auto run = std::async(std::launch::async, [&] { return s.Run({"--bookmarks", file, "--out", out}, env); });
    // Ends when the program has stopped or when it has finished without stopping; the 10 ms wait
    // doubles as the pause between two looks at the file.
    while (!testing_support::FileExists(stalled)
           && run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    }
    // run.get() is evaluated only when the check fails. The loop has then ended because the run is
    // finished, so it does not block, and on success the one permitted get() is left for later.
    ASSERT_TRUE(testing_support::FileExists(stalled)) << run.get().err;

    // Meanwhile Firefox writes one more bookmark and moves the log into the
    // database, leaving the log empty.
    Exec(firefox, "INSERT INTO moz_places (id, url, guid) VALUES (901, 'https://example.jp/last', 'walplace0002')");
    Exec(firefox, "INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid)"
                  " VALUES (1, 901, 3, 3, 'written last', 'walbookmark2')");
    // Rows 900 and 901 are now in the database file only. A program that kept its first copy of
    // the database and went on to this empty log would have neither of them.
    Exec(firefox, "PRAGMA wal_checkpoint(TRUNCATE)");
    ::unlink(hold.c_str());

    // Has to come after the hold file is removed, since it waits for a program that is stalled
    // until then.
    const ConvertOutcome o = run.get();
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string page = ReadFile(out + "/link.html");
    EXPECT_NE(page.find("https://example.jp/wal"), std::string::npos);
    EXPECT_NE(page.find("https://example.jp/last"), std::string::npos);
}

TEST(ZelkConvertBrowsers, ChromiumsRootsInTheLanguageOfTheRun)
{
    Workspace s;
    const std::string english = s.Pages(BrowserFile("chromium/Bookmarks"), "0");
    EXPECT_NE(english.find("<A NAME=\"Bookmarks bar\">"), std::string::npos);
    // Searched without quotes, so the words may stand nowhere on the page. The Japanese check
    // below ends in a quote and rules the name out only where it closes an attribute value.
    EXPECT_EQ(english.find("Other bookmarks"), std::string::npos);
    const std::string japanese = s.Pages(BrowserFile("chromium/Bookmarks-ja"), "0", {"LC_ALL=ja_JP.UTF-8"});
    EXPECT_NE(japanese.find(sjis::FromUtf8("<A NAME=\"ブックマーク バー\">")), std::string::npos);
    EXPECT_EQ(japanese.find(sjis::FromUtf8("その他のブックマーク\"")), std::string::npos);
}

TEST(ZelkConvertBrowsers, ABrowsersNameFindsItsDefaultProfile)
{
    Workspace s;
    // This is the whole temporary folder and not `s.home`, which is why the paths below start with
    // "home/".
    TempDir& home = s.dir;
    const std::string ff = ".mozilla/firefox";
    testing_support::MakeFirefoxProfile(home, "home/" + ff, "abc.default-release");
    home.makeDir("home/" + ff + "/def.other");
    // An SQLite file header is 100 bytes long, so this file still looks like a database but has no
    // content behind the header.
    home.writeFile("home/" + ff + "/def.other/places.sqlite",
                   ReadFile(BrowserFile("firefox/places.sqlite")).substr(0, 100));
    // The two sections disagree: the Install section names abc.default-release, while Default=1
    // marks def.other. The Install section has to win; choosing def.other would meet the damaged
    // file and fail the first comparison below.
    home.writeFile("home/" + ff + "/profiles.ini",
                   "[Install4F96D1932A9F858E]\nDefault=abc.default-release\n\n"
                   "[Profile0]\nName=default-release\nIsRelative=1\nPath=abc.default-release\n\n"
                   "[Profile1]\nName=other\nIsRelative=1\nPath=def.other\nDefault=1\n");
    testing_support::MakeChromiumProfile(home, "home/.config/chromium", "Default");

    EXPECT_EQ(s.Pages("firefox"), s.Pages(BrowserFile("firefox/places.sqlite")));
    EXPECT_EQ(s.Pages("chromium"), s.Pages(BrowserFile("chromium/Bookmarks")));
    // Another profile by its name: this one is damaged.
    const std::string out = s.dir.makeDir("out-other");
    // The part after the colon is the profile's Name in profiles.ini, "other", not its folder,
    // def.other, which shows up in the message.
    ConvertOutcome o = s.Run({"--bookmarks", "firefox:other", "--out", out});
    EXPECT_EQ(o.exitCode, 2);
    // Only this part is compared, because the text after "SQLite: " comes from the library.
    EXPECT_NE(o.err.find("def.other/places.sqlite: ブックマークファイルが壊れていて読めません。 (SQLite: "),
              std::string::npos)
        << o.err;
    // A browser not found.
    o = s.Run({"--bookmarks", "vivaldi", "--out", out});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err, "zelk-convert: vivaldi: このブラウザのブックマークが見つかりません"
                     " (見つかったものは zelk-convert --list-browsers が表示します)。\n");
    // A file of that name in the current folder wins.
    const std::string cwd = s.dir.makeDir("cwd");
    s.dir.writeFile("cwd/firefox", "not bookmarks\n");
    // The folder is changed in the child, so the test process keeps its own. A failed chdir ends
    // with 126, which cannot be mistaken for the 2 expected below.
    o = s.Run({"--bookmarks", "firefox", "--out", out}, {}, [cwd] {
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
    });
    EXPECT_EQ(o.exitCode, 2);
    // rfind from position 0 tests for a prefix. The valid Firefox profile made above would have
    // given exit code 0, so this message shows that the file was taken instead.
    EXPECT_EQ(o.err.rfind("zelk-convert: firefox: ブックマークファイルではありません。\n", 0), 0u) << o.err;
}

TEST(ZelkConvertBrowsers, ListBrowsersPrintsWhatIsFound)
{
    Workspace s;
    // The home is still empty. Finding nothing is no error, and the notice goes to the error
    // stream, so a script reading the output gets no line.
    ConvertOutcome o = s.Run({"--list-browsers"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "ブックマークが見つかったブラウザはありません。\n");

    testing_support::MakeChromiumProfile(s.dir, "home/.config/chromium", "Default");
    testing_support::MakeChromiumProfile(s.dir, "home/snap/chromium/common/chromium", "Default");
    testing_support::MakeFirefoxProfile(s.dir, "home/.var/app/org.mozilla.firefox/.mozilla/firefox", "f.default");
    // Neither Name nor IsRelative is given, and the path still has to be taken as relative to the
    // folder of profiles.ini.
    s.dir.writeFile("home/.var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
                    "[Profile0]\nPath=f.default\nDefault=1\n");
    o = s.Run({"--list-browsers"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.err, "");
    // Each line holds the name --bookmarks takes, the title shown and the file, separated by tabs.
    // Firefox comes first although its profile was made last, so the order does not follow
    // creation. Both Chromium lines share one name and differ in title and file.
    EXPECT_EQ(o.out, "firefox\tFirefox (Flatpak)\t" + s.home
                         + "/.var/app/org.mozilla.firefox/.mozilla/firefox/f.default/places.sqlite\n"
                           "chromium\tChromium\t" + s.home + "/.config/chromium/Default/Bookmarks\n"
                           "chromium\tChromium (snap)\t" + s.home + "/snap/chromium/common/chromium/Default/Bookmarks\n");
    // What --help says of them.
    o = s.Run({"--help"});
    EXPECT_NE(o.out.find("--bookmarks BROWSER[:PROFILE]"), std::string::npos);
    EXPECT_NE(o.out.find("--list-browsers"), std::string::npos);
}

TEST(ZelkConvertBrowsers, SeveralSourcesGiveOnePageWithAFolderForEach)
{
    Workspace s;
    testing_support::MakeChromiumProfile(s.dir, "home/.config/chromium", "Default");
    s.dir.makeDir("home/.config/qutebrowser");
    // A quickmark is a line with a name, a blank and the address.
    s.dir.writeFile("home/.config/qutebrowser/quickmarks", "qm https://q.example/qm\n");
    const std::string html = s.dir.writeFile(
        "mine.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"https://m.example/\">Mine</A>\n</DL>\n");
    const std::string out = s.dir.makeDir("out");
    const std::string exported = s.dir / "all.xbel";
    const ConvertOutcome o = s.Run({"--bookmarks", "chromium", "--bookmarks", "qutebrowser", "--bookmarks", html,
                                    "--out", out, "--export-bookmarks", exported, "--file-order", "--quiet"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string page = ReadFile(out + "/link.html");
    // A first-level folder per source, named as --list-browsers names it,
    // in the order given.
    const std::size_t chromium = page.find(">Chromium<");
    // The page shows the folder Quickmarks inside qutebrowser as one joined heading; the export
    // checked below has the two as separate titles.
    const std::size_t quickmarks = page.find(">qutebrowser Quickmarks<");
    const std::size_t mine = page.find(">mine.html<");
    // These come before the order checks because npos is the largest size_t: a missing mine.html
    // would still count as being after the quickmarks.
    EXPECT_NE(chromium, std::string::npos) << page;
    EXPECT_NE(quickmarks, std::string::npos) << page;
    EXPECT_NE(mine, std::string::npos) << page;
    EXPECT_LT(chromium, quickmarks);
    EXPECT_LT(quickmarks, mine);
    // The export writes the same tree.
    const std::string xbel = ReadFile(exported);
    for (const char* title : {"<title>Chromium</title>", "<title>qutebrowser</title>", "<title>Quickmarks</title>",
                              "<title>mine.html</title>", "https://m.example/", "https://q.example/qm"})
        EXPECT_NE(xbel.find(title), std::string::npos) << title;
}

TEST(ZelkConvertBrowsers, AnUnknownNameListsTheBrowsersKnownAndWhereTheyKeepTheirBookmarks)
{
    Workspace s;
    const ConvertOutcome o = s.Run({"--bookmarks", "netsurf", "--out", s.dir.makeDir("out")}, {"ZELK_LANG=en"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err.rfind("zelk-convert: netsurf: ", 0), 0u) << o.err;
    // The blanks are part of the check. After two blanks the name fills 12 columns and the title
    // 20: "opera" is followed by 7 blanks and "qutebrowser" by 1.
    for (const char* line : {"  opera       Opera               ~/.config/opera/", "  qutebrowser qutebrowser",
                             "  konqueror   Konqueror           ~/.local/share/konqueror/bookmarks.xml",
                             "  falkon      Falkon              ~/.config/falkon/profiles/"})
        EXPECT_NE(o.err.find(line), std::string::npos) << line << "\n" << o.err;
}

TEST(ZelkConvertBrowsers, AnEncryptedProfileSaysHowToExportIt)
{
    Workspace s;
    s.dir.makeDir("home/.config/microsoft-edge/Default");
    // The length is given because the text holds a zero byte: all 10 bytes are written, where a
    // plain literal would end after "v10". No readable Bookmarks file lies beside it.
    s.dir.writeFile("home/.config/microsoft-edge/Default/EncryptedBookmarks2", std::string("v10\0sealed", 10));
    const std::string out = s.dir.makeDir("out");
    const ConvertOutcome o = s.Run({"--bookmarks", "edge", "--out", out}, {"ZELK_LANG=en"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("encrypted"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("--bookmarks"), std::string::npos) << o.err;
    // The refusal has to come before any page is created.
    EXPECT_EQ(testing_support::EntryCount(out), 0u);
}

} // namespace
