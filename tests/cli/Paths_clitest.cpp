// zelk-convert: what its options name is what it reads and writes, byte for
// byte; where its settings file lives; a second run into one output folder;
// running out of memory.
#include "platform/ShiftJis.h"
#include "support/ConvertRunner.h"
#include "support/KernelSetting.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::ConvertOutcome;
using testing_support::EntryCount;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::RunConvert;
using testing_support::TempDir;

ConvertOutcome Convert(const std::vector<std::string>& args, std::vector<std::string> env = {})
{
    return RunConvert(args, {std::move(env), {}, {}});
}

// The shared tree, every run quiet.
struct Tree : testing_support::ConvertTree {
    std::vector<std::string> Args(std::vector<std::string> more = {}) const
    {
        more.insert(more.begin(), "--quiet");
        return ConvertTree::Args(std::move(more));
    }
};

TEST(OptionBytes, AFavoritesFolderNamedInShiftJisIsScanned)
{
    Tree t;
    // "旧fav" in Shift-JIS bytes, as an old archive unpacks it: not UTF-8.
    const std::string old = t.dir.makeDir("\x8b\x8c" "fav");
    t.dir.writeFile("\x8b\x8c" "fav/Tools/a.url", testing_support::ShortcutFile("a.html"));
    const ConvertOutcome o = Convert({"--settings", t.ini, "--favorites", old, "--out", t.out, "--quiet"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(ReadFile(t.out + "/link.html").find("<A NAME=\"Tools\">Tools</A>"), std::string::npos);
}

TEST(OptionBytes, AFolderNamedWithAReferenceIsNotTakenForTheCharacter)
{
    Tree t;
    // "F&#233;" literally, and "Fé" beside it.
    const std::string literal = t.dir.makeDir("F&#233;");
    t.dir.writeFile("F&#233;/Literal/a.url", testing_support::ShortcutFile("literal.html"));
    t.dir.writeFile("Fé/Accented/b.url", testing_support::ShortcutFile("accented.html"));
    const std::string outLiteral = t.dir.makeDir("O&#233;");
    t.dir.makeDir("Oé");

    const ConvertOutcome o = Convert({"--settings", t.ini, "--favorites", literal, "--out",
                                      outLiteral, "--quiet"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string page = ReadFile(outLiteral + "/link.html");
    EXPECT_NE(page.find("literal.html"), std::string::npos);
    EXPECT_EQ(page.find("accented.html"), std::string::npos);
    EXPECT_EQ(EntryCount(t.dir / "Oé"), 0u);

    // A failure names the folder by its text, as the names of a scan are shown.
    ::chmod((outLiteral + "/link.html").c_str(), 0444);
    const ConvertOutcome f = Convert({"--settings", t.ini, "--favorites", literal, "--out",
                                      outLiteral, "--quiet"});
    EXPECT_EQ(f.exitCode, 3);
    EXPECT_EQ(f.err, "zelk-convert: " + sjis::ToUtf8(sjis::FromFileName(outLiteral))
                         + "/link.html: Permission denied\n");
}

TEST(OptionBytes, PageNamesAreWrittenAsTheBytesGiven)
{
    struct Case {
        std::string name;   // the bytes given
        std::string inPage; // how the index page refers to it (Shift-JIS)
    };
    const Case cases[] = {
        {"L&#233;.html", "L&#233;.html"},
        {"\x88\xea\x97\x97.html", "\x88\xea\x97\x97.html"}, // 一覧 in Shift-JIS bytes
        {"一覧.html", sjis::FromUtf8("一覧.html")},
    };
    for (const Case& c : cases) {
        Tree t;
        t.dir.writeFile("fav/Tools/a.url", testing_support::ShortcutFile("a.html"));
        const ConvertOutcome o = Convert(t.Args({"--layout", "1", "--list-file", " " + c.name + " "}));
        ASSERT_EQ(o.exitCode, 0) << c.name << ": " << o.err;
        EXPECT_TRUE(FileExists(t.out + "/" + c.name)) << c.name;
        EXPECT_EQ(EntryCount(t.out), 3u) << c.name;
        EXPECT_NE(ReadFile(t.out + "/linkidx.html").find("HREF=\" " + c.inPage + " #TOP\""),
                  std::string::npos)
            << c.name;
    }
}

TEST(OptionBytes, TheBrowserIsHandedThePageThatWasWritten)
{
    Tree t;
    t.dir.writeFile("fav/a.url", testing_support::ShortcutFile("a.html"));
    const std::string out = t.dir.makeDir("O&#233;");
    t.dir.makeDir("Oé");
    const std::string record = t.dir / "opened";
    const std::string bin = t.dir.makeDir("bin");
    t.dir.writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + ".tmp' && mv '"
                                        + record + ".tmp' '" + record + "'\n");
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    // A desktop of its own with no application for pages: xdg-open gets the URI.
    const std::string desktop = t.dir.makeDir("desktop");
    const ConvertOutcome o =
        Convert({"--settings", t.ini, "--favorites", t.fav, "--out", out, "--list-file",
                 "L&#233;.html", "--open", "--quiet"},
                {"PATH=" + bin + ":" + std::getenv("PATH"), "XDG_DATA_HOME=" + desktop,
                 "XDG_DATA_DIRS=" + desktop, "XDG_CONFIG_HOME=" + desktop,
                 "XDG_CONFIG_DIRS=" + desktop});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (int i = 0; i < 600 && !FileExists(record); ++i) // at most half a minute
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gchar* opened = g_filename_from_uri(ReadFile(record).c_str(), nullptr, nullptr);
    ASSERT_NE(opened, nullptr) << ReadFile(record);
    EXPECT_EQ(std::string(opened), out + "/L&#233;.html");
    g_free(opened);
    EXPECT_TRUE(FileExists(out + "/L&#233;.html"));
}

TEST(OptionBytes, EveryNameTheFileSystemTakesCanBeAPage)
{
    Tree t;
    t.dir.writeFile("fav/a.url", testing_support::ShortcutFile("a.html"));
    const std::string name = std::string(245, 'n') + ".html"; // 250 bytes
    t.dir.writeFile("out/" + name, "old");
    const ConvertOutcome o = Convert(t.Args({"--list-file", name}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(ReadFile(t.out + "/" + name).find("a.html"), std::string::npos);
    EXPECT_EQ(EntryCount(t.out), 1u);
}

// A terminal for standard error: the master side stays with the test.
struct Pty {
    int master = ::open("/dev/ptmx", O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::string slave;
    Pty()
    {
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = ::ptsname(master);
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
    // Reads until `text` has come or nothing more comes for a long while.
    std::string ReadUntil(const std::string& text)
    {
        std::string got;
        while (got.find(text) == std::string::npos) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0)
                break;
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
};

TEST(OutputFolderLock, ASecondRunWaitsAndSaysSoOnATerminal)
{
    Tree t;
    testing_support::WriteWorkedExampleTree(t.fav);
    Pty pty;
    if (pty.slave.empty())
        GTEST_SKIP() << "no pseudo-terminal here";
    // Another run holds the output folder.
    int other = ::open(t.out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    ConvertOutcome o;
    const std::string slave = pty.slave;
    std::thread run([&] {
        o = RunConvert(t.Args(), {{}, [slave] {
                                      const int fd = ::open(slave.c_str(), O_RDWR);
                                      ::dup2(fd, STDERR_FILENO);
                                  }, {}});
    });
    const std::string waiting = "ほかの変換が保存先ﾌｫﾙﾀﾞに書き込んでいます。終わるまで待ちます...";
    const std::string said = pty.ReadUntil(waiting);
    EXPECT_NE(said.find("zelk-convert: " + waiting), std::string::npos) << said;
    EXPECT_FALSE(FileExists(t.out + "/link.html"));
    ::close(other); // the other run ends
    run.join();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(ReadFile(t.out + "/link.html"), testing_support::ExpectedListPage());
}

TEST(OutOfMemory, IsSaidInWords)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#else
    Tree t;
    // Every link line a few megabytes: the list page outgrows the limit.
    std::string format;
    for (int i = 0; i < 400; ++i)
        format += "[@URL]";
    t.dir.writeFile("zelk.ini", "[ITEMS]\r\nLFORMAT=" + format + "\r\n");
    for (int i = 0; i < 60; ++i)
        t.dir.writeFile("fav/" + std::to_string(i) + ".url",
                        testing_support::ShortcutFile("http://x/" + std::string(8000, 'u')));
    const ConvertOutcome o = RunConvert(t.Args(), {{"LC_ALL=C"}, [] {
                                                       const rlimit limit{128u << 20, 128u << 20};
                                                       ::setrlimit(RLIMIT_AS, &limit);
                                                   }, {}});
    EXPECT_EQ(o.exitCode, 70);
    EXPECT_EQ(o.err, "zelk-convert: Out of memory.\n");
    EXPECT_EQ(EntryCount(t.out), 0u);
#endif
}

// zelk-convert copied into a folder of its own, with a settings file beside
// it: that file gives the first values while the config file does not exist.
TEST(SettingsLocation, AFileBesideTheProgramGivesWayToTheConfigFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a settings file of another user: run as root";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string bin = dir.makeDir("bin");
    const std::string program = bin + "/zelk-convert";
    std::filesystem::copy_file(testing_support::ConvertProgram(), program);
    ::chmod(program.c_str(), 0755);
    const std::string fav = dir.makeDir("fav");
    dir.writeFile("fav/a.url", testing_support::ShortcutFile("a.html"));
    const std::string out = dir.makeDir("out");
    ::chmod(out.c_str(), 0777);
    const std::string home = dir.makeDir("home");
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    const auto settings = [&](const std::string& listFile) {
        return "[ITEMS]\r\nFAVORITEDIR=" + fav + "\r\nSAVEDIR=" + out + "\r\nLINKFILE=" + listFile
               + "\r\n";
    };
    const std::string beside = dir.writeFile("bin/zelk.ini", settings("beside.html"));
    ::chmod(beside.c_str(), 0644);
    const testing_support::ConvertSetup asNobody{
        {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/cfg"},
        [] {
            if (!testing_support::DropToNobody())
                ::_exit(99);
        },
        program};

    // No config file yet: its first values come from the file beside the program.
    ConvertOutcome o = RunConvert({"--quiet"}, asNobody);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(FileExists(out + "/beside.html"));
    // Once there is one, it is the settings file.
    dir.writeFile("home/cfg/zelk/zelk.ini", settings("config.html"));
    o = RunConvert({"--quiet"}, asNobody);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(FileExists(out + "/config.html"));
    // Even who may write the file beside the program uses the config file.
    testing_support::ConvertSetup asRoot = asNobody;
    asRoot.inChild = {};
    ::unlink((out + "/config.html").c_str());
    ::unlink((out + "/beside.html").c_str());
    o = RunConvert({"--quiet"}, asRoot);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(FileExists(out + "/config.html"));
    EXPECT_FALSE(FileExists(out + "/beside.html"));
}

// Another user's link in a sticky folder that everyone may write, leading to
// a file of root's: the kernel would not follow it for root, and the run
// does not write through it either.
TEST(ProtectedLinks, AnotherUsersLinkInAPublicStickyFolderIsNotWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs links of another user: run as root";
    const testing_support::KernelSetting protectedLinks("fs/protected_symlinks", "1");
    if (!protectedLinks.why().empty())
        GTEST_SKIP() << protectedLinks.why();
    Tree t;
    testing_support::WriteWorkedExampleTree(t.fav);
    const std::string victim = t.dir.writeFile("victim.conf", "root's settings");
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    const std::string pub = t.dir.makeDir("pub");
    ASSERT_EQ(::chmod(pub.c_str(), 01777), 0);
    for (const char* name : {"link.html", "bm.html"}) {
        const std::string link = pub + "/" + name;
        ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    }
    const struct {
        std::vector<std::string> args;
        std::string link;
    } cases[] = {
        {{"--out", pub}, pub + "/link.html"},
        {{"--export-bookmarks", pub + "/bm.html"}, pub + "/bm.html"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--settings", t.ini, "--favorites", t.fav, "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ConvertOutcome o = Convert(args);
        EXPECT_EQ(o.exitCode, 3) << c.link;
        EXPECT_EQ(o.err, "zelk-convert: " + c.link + ": Permission denied\n");
        EXPECT_EQ(ReadFile(victim), "root's settings") << c.link;
        struct stat st {};
        EXPECT_TRUE(::lstat(c.link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << c.link;
    }
    EXPECT_EQ(EntryCount(pub), 2u);
}

} // namespace
