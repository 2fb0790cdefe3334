// zelk-convert with hostile or damaged browser databases, ended by signals,
// and under the system's limits: a bookmark table without end, a damaged
// page, NULs in titles, the private copy of places.sqlite on SIGTERM,
// SIGINT, SIGHUP and SIGKILL, a file-size limit, a full temporary folder,
// too few descriptors, too little memory for a browser's settings files.
#include "support/BrowserFiles.h"
#include "support/ConvertRunner.h"
#include "support/CraftedPlaces.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using testing_support::ConvertOutcome;
using testing_support::ConvertSetup;
using testing_support::EntryCount;
using testing_support::FaultEnv;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;

// A settings file, an output folder, a temporary folder of its own (TMPDIR)
// and a fake home.
struct Workspace {
    TempDir dir;
    std::string ini = dir.writeFile("zelk.ini", "");
    std::string out = dir.makeDir("out");
    std::string tmp = dir.makeDir("tmp");
    std::string home = dir.makeDir("home");

    ConvertSetup Setup(std::vector<std::string> env = {}, std::function<void()> inChild = {}) const
    {
        env.push_back("TMPDIR=" + tmp);
        env.push_back("HOME=" + home);
        env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
        return {std::move(env), std::move(inChild), {}};
    }
    std::vector<std::string> Args(std::vector<std::string> more) const
    {
        more.insert(more.begin(), {"--settings", ini});
        more.push_back("--quiet");
        return more;
    }
    ConvertOutcome Run(std::vector<std::string> args, std::vector<std::string> env = {},
                       std::function<void()> inChild = {}) const
    {
        return testing_support::RunConvert(Args(std::move(args)), Setup(std::move(env), std::move(inChild)));
    }
};

// A limit of the process, set in the child before the program starts.
std::function<void()> Limit(int resource, rlim_t value)
{
    return [resource, value] {
        const struct rlimit limit {value, value};
        if (::setrlimit(resource, &limit) != 0)
            ::_exit(126);
    };
}

TEST(HostilePlaces, CraftedDatabasesAreToldAndNothingIsWritten)
{
    Workspace s;
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"a bookmark table without end", testing_support::EndlessPlaces(s.dir),
         ": ブックマークのデータベースが、ブックマークとしてありえないほど多くの行を返します"},
        {"a leaf page that lost cells", testing_support::DamagedLeafPlaces(s.dir),
         ": ブックマークファイルが壊れていて読めません。 (SQLite: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = s.dir.writeFile("places.sqlite", c.bytes);
        const ConvertOutcome o = s.Run({"--bookmarks", file, "--out", s.out, "--export-bookmarks", s.dir / "export.html"});
        EXPECT_EQ(o.exitCode, 2) << o.err;
        EXPECT_EQ(o.err.rfind("zelk-convert: " + file + c.said, 0), 0u) << o.err;
        EXPECT_EQ(EntryCount(s.out), 0u);
        EXPECT_FALSE(FileExists(s.dir / "export.html"));
        EXPECT_EQ(EntryCount(s.tmp), 0u);
    }
}

// A NUL inside a title or an address, as TEXT or as a BLOB, is dropped, as
// the other readers drop it: neither the pages nor the export hold one.
TEST(HostilePlaces, NulsInTitlesAndAddressesAreDropped)
{
    Workspace s;
    const std::string file = s.dir.writeFile(
        "places.sqlite",
        testing_support::PlacesBytes(
            s.dir, "nul.sqlite",
            "INSERT INTO moz_places VALUES (1, 'https://text.example/a' || char(0) || 'b', 'p1'),"
            " (2, CAST('https://blob.example/c' || char(0) || 'd' AS BLOB), 'p2');"
            "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid, dateAdded, lastModified)"
            " VALUES (11, 1, 1, 2, 0, 'Te' || char(0) || 'xt', 'g1', 0, 0),"
            " (12, 1, 2, 2, 1, CAST('Bl' || char(0) || 'ob' AS BLOB), 'g2', 0, 0);"));
    const ConvertOutcome o =
        s.Run({"--bookmarks", file, "--out", s.out, "--layout", "1", "--export-bookmarks", s.dir / "export.html"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const std::string& written : {s.out + "/link.html", s.out + "/linkidx.html", s.dir / "export.html"}) {
        const std::string text = ReadFile(written);
        EXPECT_EQ(text.find('\0'), std::string::npos) << written;
        if (written.ends_with("linkidx.html"))
            continue;
        for (const char* part : {"https://text.example/ab", "https://blob.example/cd", "Text", "Blob"})
            EXPECT_NE(text.find(part), std::string::npos) << written << ": " << part;
    }
}

// The private copy of places.sqlite outlives no run that a signal ends: the
// run is stalled while it writes the copy, the signal sent, and the run ends
// by that signal with the copy gone.
TEST(HostilePlaces, ASignalDuringTheReadRemovesThePrivateCopy)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Workspace s;
        const std::string hold = s.dir.writeFile("hold", "");
        const std::string stalled = s.dir / "stalled";
        std::vector<std::string> env = FaultEnv("write", "EIO", "/zelk-places-", 1, "stall");
        env.push_back("ZELK_FAULT_HOLD=" + hold);
        env.push_back("ZELK_FAULT_STALLED=" + stalled);
        // The signals as a shell's background job may have them ignored:
        // the run starts with their defaults, as from a terminal.
        testing_support::RunningConvert run(
            s.Args({"--bookmarks", testing_support::BrowserFile("firefox/places.sqlite"), "--out", s.out}),
            s.Setup(env, [] {
                for (const int each : {SIGTERM, SIGINT, SIGHUP})
                    std::signal(each, SIG_DFL);
            }));
        // Waits for the stall, as long as a loaded machine may take to get there.
        ASSERT_TRUE(testing_support::WaitUntil([&] { return FileExists(stalled); }));
        EXPECT_EQ(EntryCount(s.tmp), 1u);
        ASSERT_TRUE(run.Signal(signal));
        const ConvertOutcome o = run.Wait();
        ::unlink(hold.c_str());
        EXPECT_EQ(o.signal, signal) << o.err;
        EXPECT_EQ(EntryCount(s.tmp), 0u);
        EXPECT_EQ(EntryCount(s.out), 0u);
    }
}

// A run killed outright leaves its copy; the next run that reads a database
// removes it, but not the copy of a run that still goes on.
TEST(HostilePlaces, ACopyOfARunKilledOutrightIsRemovedByTheNextRun)
{
    Workspace s;
    const std::string places = testing_support::BrowserFile("firefox/places.sqlite");
    const ConvertOutcome killed =
        s.Run({"--bookmarks", places, "--out", s.out}, FaultEnv("write", "EIO", "/zelk-places-", 1, "kill"));
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
    ASSERT_EQ(EntryCount(s.tmp), 1u);
    const std::string live = s.dir.writeFile("tmp/zelk-places-" + std::to_string(::getpid()) + "-Live01/places.sqlite", "x");
    const ConvertOutcome next = s.Run({"--bookmarks", places, "--out", s.out});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(EntryCount(s.tmp), 1u);
    EXPECT_TRUE(FileExists(live));
}

// Past the file-size limit (ulimit -f) a write fails with EFBIG and is told
// as any failed write, naming the file; nothing is left half-written.
TEST(HostilePlaces, AFileSizeLimitIsAFailedWrite)
{
    Workspace s;
    std::string html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < 600; ++i)
        html += "<DT><A HREF=\"https://example.com/" + std::to_string(i) + "\">A link of some length " +
                std::to_string(i) + "</A>\n";
    const std::string bookmarks = s.dir.writeFile("bookmarks.html", html + "</DL>\n");
    const std::string places = testing_support::BrowserFile("firefox/places.sqlite");
    const std::string exported = s.dir.writeFile("export.html", "OLD EXPORT");
    const std::string page = s.dir.writeFile("out/link.html", "OLD PAGE");
    const struct {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string named;
    } cases[] = {
        {"the private copy", {"--bookmarks", places, "--out", s.out}, 2, s.tmp + "/zelk-places-"},
        {"a page", {"--bookmarks", bookmarks, "--out", s.out, "--layout", "0"}, 70, page},
        {"an export", {"--bookmarks", bookmarks, "--export-bookmarks", exported}, 70, exported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ConvertOutcome o = s.Run(c.args, {}, Limit(RLIMIT_FSIZE, 16384));
        EXPECT_EQ(o.signal, 0);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_EQ(o.err.rfind("zelk-convert: " + c.named, 0), 0u) << o.err;
        EXPECT_NE(o.err.find(": File too large\n"), std::string::npos) << o.err;
        EXPECT_EQ(ReadFile(page), "OLD PAGE");
        EXPECT_EQ(ReadFile(exported), "OLD EXPORT");
        EXPECT_EQ(EntryCount(s.out), 1u);
        EXPECT_EQ(EntryCount(s.dir / "tmp"), 0u);
    }
}

// What keeps the database from being read is told in words: a full
// temporary folder (named), too few descriptors.
TEST(HostilePlaces, TheCauseOfAFailedReadIsTold)
{
    Workspace s;
    const std::string places = testing_support::BrowserFile("firefox/places.sqlite");
    const ConvertOutcome full =
        s.Run({"--bookmarks", places, "--out", s.out}, FaultEnv("write", "ENOSPC", "/zelk-places-"));
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_EQ(full.err, "zelk-convert: " + s.tmp + ": No space left on device\n");
    // As from a shell: standard input, output and error, and nothing else open.
    const std::function<void()> fiveDescriptors = Limit(RLIMIT_NOFILE, 5);
    const ConvertOutcome descriptors = s.Run({"--bookmarks", places, "--out", s.out}, {}, [&fiveDescriptors] {
        ::close_range(3, ~0u, 0);
        fiveDescriptors();
    });
    EXPECT_EQ(descriptors.exitCode, 2);
    EXPECT_NE(descriptors.err.find(": Too many open files\n"), std::string::npos) << descriptors.err;
    EXPECT_EQ(EntryCount(s.out), 0u);
    EXPECT_EQ(EntryCount(s.tmp), 0u);
}

// A database that the browser rewrites each time it is read, three times,
// and that reads as damaged, is told as being written, not as damaged: each
// read of it is stalled while the test rewrites it.
TEST(HostilePlaces, ADatabaseRewrittenAsItIsReadIsToldAsBeingWritten)
{
    Workspace s;
    const std::string places = ReadFile(testing_support::BrowserFile("firefox/places.sqlite"));
    const std::string file = s.dir.writeFile("places.sqlite", places.substr(0, places.size() / 2));
    for (int read = 1; read <= 3; ++read)
        s.dir.writeFile("hold-" + std::to_string(read), "");
    std::vector<std::string> env = FaultEnv("open", "EIO", file, 1, "stall", 0);
    env.push_back("ZELK_FAULT_HOLD=" + (s.dir / "hold-%d"));
    env.push_back("ZELK_FAULT_STALLED=" + (s.dir / "stalled-%d"));
    testing_support::RunningConvert run(s.Args({"--bookmarks", file, "--out", s.out}), s.Setup(env));
    for (int read = 1; read <= 3; ++read) {
        const std::string stalled = s.dir / ("stalled-" + std::to_string(read));
        ASSERT_TRUE(testing_support::WaitUntil([&] { return FileExists(stalled); })) << read;
        // Cut at another length each time: the database is damaged, and changed.
        s.dir.writeFile("places.sqlite", places.substr(0, places.size() / 2 - 4096 * static_cast<std::size_t>(read)));
        ::unlink((s.dir / ("hold-" + std::to_string(read))).c_str());
    }
    const ConvertOutcome o = run.Wait();
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_EQ(o.err, "zelk-convert: " + file + ": ブラウザがこのファイルに書き込み中で、読むたびに変わっています。"
                                              "しばらくしてからもう一度試してください。\n");
    EXPECT_EQ(EntryCount(s.out), 0u);
    // Left alone, the same damage is damage.
    const ConvertOutcome still = s.Run({"--bookmarks", file, "--out", s.out});
    EXPECT_EQ(still.exitCode, 2);
    EXPECT_NE(still.err.find("ブックマークファイルが壊れていて読めません。"), std::string::npos) << still.err;
}

// A browser's settings file too large for the memory there is: told as
// memory running out, or refused as too large before it is parsed; never
// an abort.
TEST(HostilePlaces, SettingsFilesTooLargeForMemoryAreTold)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#endif
    Workspace s;
    std::string state = "{\"profile\": {\"last_used\": \"Default\", \"info_cache\": {";
    for (int i = 0; state.size() < (12u << 20); ++i)
        state += "\"Profile " + std::to_string(i) + "\": {\"name\": \"a profile of some length\"},";
    state += "\"Default\": {\"name\": \"x\"}}}}";
    s.dir.writeFile("home/.config/chromium/Local State", state);
    testing_support::MakeChromiumProfile(s.dir, "home/.config/chromium", "Default");
    // Many small groups, which take GLib's key file the most memory.
    std::string ini = "[Profile0]\nName=p\nIsRelative=1\nPath=p\nDefault=1\n";
    for (int i = 0; ini.size() < (5u << 20); ++i)
        ini += "[g" + std::to_string(i) + "]\nk=v\n";
    s.dir.writeFile("home/.mozilla/firefox/profiles.ini", ini);
    testing_support::MakeFirefoxProfile(s.dir, "home/.mozilla/firefox", "p");
    const std::string oom = "メモリが不足しています。\n";
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string said; // the end of the message
    } cases[] = {
        {{"--list-browsers"}, 70, "/.config/chromium/Local State: " + oom},
        {{"--bookmarks", "chromium", "--out", s.out}, 70, "/.config/chromium/Local State: " + oom},
        // Refused as too large: the profile is not found.
        {{"--bookmarks", "firefox", "--out", s.out}, 2, " (見つかったものは zelk-convert --list-browsers が表示します)。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() > 1 ? 1 : 0]);
        const ConvertOutcome o = s.Run(c.args, {}, Limit(RLIMIT_AS, 200000u * 1024));
        EXPECT_EQ(o.signal, 0) << o.err;
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_TRUE(o.err.ends_with(c.said)) << o.err;
    }
}

// Where profiles.ini says IsRelative=0, only an absolute path names the
// profile: a relative one is not taken from the current folder.
TEST(HostilePlaces, AnAbsoluteProfileNeedsAnAbsolutePath)
{
    Workspace s;
    s.dir.writeFile("home/.mozilla/firefox/profiles.ini",
                    "[Profile0]\nName=default\nIsRelative=0\nPath=p\nDefault=1\n");
    testing_support::MakeFirefoxProfile(s.dir, "cwd", "p");
    const std::string cwd = s.dir / "cwd";
    const ConvertOutcome o = s.Run({"--bookmarks", "firefox", "--out", s.out}, {}, [cwd] {
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
    });
    EXPECT_EQ(o.exitCode, 2) << o.err;
    // The profile passed over is told first, naming profiles.ini and the path.
    const std::string warning = "zelk-convert: 警告: " + (s.dir / "home/.mozilla/firefox/profiles.ini")
                                + ": IsRelative=0 のプロファイルのパス \"p\" が絶対パスではないので、"
                                  "このプロファイルは飛ばしました。\n";
    EXPECT_EQ(o.err.rfind(warning + "zelk-convert: firefox: ", 0), 0u) << o.err;
    EXPECT_EQ(EntryCount(s.out), 0u);
    // The list of browsers says so too.
    const ConvertOutcome listed = s.Run({"--list-browsers"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.err.rfind(warning, 0), 0u) << listed.err;
    // The same profile by its absolute path is read.
    s.dir.writeFile("home/.mozilla/firefox/profiles.ini",
                    "[Profile0]\nName=default\nIsRelative=0\nPath=" + cwd + "/p\nDefault=1\n");
    EXPECT_EQ(s.Run({"--bookmarks", "firefox", "--out", s.out}).exitCode, 0);
}

} // namespace
