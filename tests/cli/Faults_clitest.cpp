// zelk-convert under faults of the real file system: system calls made to
// fail by the preloaded fault library, a full file system, and a run killed
// at chosen points. Whatever happens, every page is the complete old or the
// complete new one, and no temporary file is left behind.
#include "support/ConvertRunner.h"
#include "support/OwnMounts.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::ConvertOutcome;
using testing_support::FaultEnv;
using testing_support::ReadFile;
using testing_support::RunConvert;
using testing_support::TempDir;

const char* const kPages[] = {"link.html", "linkidx.html", "frame.html"};

// A worked-example Favorites tree and an output folder holding the pages of
// an older run in layout 1.
struct PageRun {
    TempDir dir;
    std::string fav = dir.makeDir("fav");
    std::string out = dir.makeDir("out");
    std::string ini = dir.writeFile("zelk.ini", "");

    PageRun()
    {
        testing_support::WriteWorkedExampleTree(fav);
        for (const char* page : kPages)
            dir.writeFile(std::string("out/") + page, std::string("OLD ") + page);
    }

    std::vector<std::string> Args() const
    {
        return {"--settings", ini, "--favorites", fav, "--out", out, "--layout", "1", "--quiet"};
    }

    ConvertOutcome Convert(std::vector<std::string> env = {}) const
    {
        return RunConvert(Args(), {std::move(env), {}, {}});
    }

    static std::string NewPage(const char* page)
    {
        if (std::string(page) == "link.html")
            return testing_support::ExpectedListPage();
        if (std::string(page) == "linkidx.html")
            return testing_support::ExpectedIndexPage(1);
        return testing_support::ExpectedFramePage(1);
    }

    // Every page old or new, and nothing else in the folder. Gives how many
    // pages are new.
    int CheckPagesWhole() const
    {
        int renewed = 0;
        for (const char* page : kPages) {
            const std::string text = ReadFile(out + "/" + page);
            const bool isNew = text == NewPage(page);
            EXPECT_TRUE(isNew || text == std::string("OLD ") + page) << page << ": " << text.substr(0, 60);
            renewed += isNew;
        }
        std::vector<std::string> others;
        DIR* d = ::opendir(out.c_str());
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != ".." && name != kPages[0] && name != kPages[1] && name != kPages[2])
                others.push_back(name);
        }
        ::closedir(d);
        EXPECT_TRUE(others.empty()) << "left behind: " << others.front();
        return renewed;
    }
};

TEST(Faults, AWriteFailureNamesThePageAndLeavesItsOldOne)
{
    struct Case {
        const char* error;
        const char* text;
        int page; // the page whose write fails (its first write)
    };
    const Case cases[] = {
        {"ENOSPC", "No space left on device", 0},
        {"EIO", "Input/output error", 0},
        {"EDQUOT", "Disk quota exceeded", 1},
        {"ENOSPC", "No space left on device", 2},
    };
    for (const Case& c : cases) {
        PageRun run;
        const ConvertOutcome o = run.Convert(FaultEnv("write", c.error, "/out/", c.page + 1));
        EXPECT_EQ(o.exitCode, 70) << c.error << " " << o.err;
        EXPECT_EQ(o.err, "zelk-convert: " + run.out + "/" + kPages[c.page] + ": " + c.text + "\n");
        // The pages before the failing one are new, the rest old.
        EXPECT_EQ(run.CheckPagesWhole(), c.page) << c.error;
    }
}

TEST(Faults, APageThatCannotBePutInPlaceKeepsItsOldOne)
{
    struct Case {
        const char* call;
        const char* error;
        const char* text;
    };
    const Case cases[] = {
        {"rename", "EIO", "Input/output error"},
        {"rename", "EBUSY", "Device or resource busy"},
        {"linkat", "ENOSPC", "No space left on device"},
    };
    for (const Case& c : cases) {
        PageRun run;
        const ConvertOutcome o = run.Convert(FaultEnv(c.call, c.error, "/out/"));
        EXPECT_EQ(o.exitCode, 3) << c.call << " " << o.err;
        EXPECT_EQ(o.err, "zelk-convert: " + run.out + "/link.html: " + c.text + "\n");
        EXPECT_EQ(run.CheckPagesWhole(), 0) << c.call;
    }
}

TEST(Faults, WithoutUnnamedFilesANamedTemporaryStandsIn)
{
    // Every unnamed file refused, in the ways file systems without them answer.
    for (const char* error : {"EOPNOTSUPP", "EISDIR", "EINVAL"}) {
        PageRun run;
        const ConvertOutcome o = run.Convert(FaultEnv("tmpfile", error, "/out", 1, "fail", 0));
        ASSERT_EQ(o.exitCode, 0) << error << " " << o.err;
        EXPECT_EQ(run.CheckPagesWhole(), 3) << error;
    }
    // A write that fails there removes its named temporary; so does a failed rename.
    for (const char* call : {"write", "rename"}) {
        PageRun run;
        std::vector<std::string> env = FaultEnv(call, "ENOSPC", "/out/");
        env.push_back("ZELK_FAULT_NO_TMPFILE=1");
        const ConvertOutcome o = run.Convert(env);
        EXPECT_NE(o.exitCode, 0) << call;
        EXPECT_NE(o.err.find(run.out + "/link.html: No space left on device"), std::string::npos)
            << o.err;
        EXPECT_EQ(run.CheckPagesWhole(), 0) << call;
    }
}

// A run killed at a chosen call: which pages are new depends on where it
// stopped, but each one is whole and no temporary file stays.
TEST(Faults, ARunKilledAtAnyPointLeavesWholePagesAndNoTemporary)
{
    struct Point {
        const char* call;
        const char* pathPart;
        int at;
    };
    const Point points[] = {
        {"readdir", "/fav", 1}, {"readdir", "/fav", 5},  {"open", ".url", 2},
        {"tmpfile", "/out", 1}, {"tmpfile", "/out", 2},  {"tmpfile", "/out", 3},
        {"write", "/out/", 1},  {"write", "/out/", 2},   {"write", "/out/", 3},
        {"fsync", "/out/", 1},  {"fsync", "/out/", 3},   {"linkat", "/out/", 1},
        {"linkat", "/out/", 2}, {"linkat", "/out/", 3},
    };
    for (const Point& p : points) {
        PageRun run;
        const ConvertOutcome o = run.Convert(FaultEnv(p.call, "EIO", p.pathPart, p.at, "kill"));
        EXPECT_EQ(o.signal, SIGKILL) << p.call << " " << p.at << " " << o.err;
        const int renewed = run.CheckPagesWhole();
        // Killed before the n-th page was put in place: the n-1 before it are new.
        if (std::string(p.call) != "readdir" && std::string(p.call) != "open")
            EXPECT_EQ(renewed, p.at - 1) << p.call << " " << p.at;
        else
            EXPECT_EQ(renewed, 0) << p.call;
        // The next run puts everything right.
        EXPECT_EQ(run.Convert().exitCode, 0);
        EXPECT_EQ(run.CheckPagesWhole(), 3);
    }
}

// The full file system needs a mount of its own: a size-limited tmpfs in a
// mount namespace of a child process, so nothing stays mounted whatever
// happens. The child reports by its exit code.
enum FullDisk { kPassed = 0, kSkipped = 77 };

int FullDiskRun(const PageRun& run, std::string& report)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return kSkipped;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string says;
        const auto done = [&](int code) {
            (void)!::write(pipeFds[1], says.data(), says.size());
            ::_exit(code);
        };
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            says = std::string("no mount namespace: ") + std::strerror(errno);
            done(kSkipped);
        }
        // The old pages are copied onto the small file system, which is then filled.
        std::vector<std::string> old;
        for (const char* page : kPages)
            old.push_back(ReadFile(run.out + "/" + page));
        if (::mount("tmpfs", run.out.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
            says = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            done(kSkipped);
        }
        for (std::size_t i = 0; i < old.size(); ++i)
            run.dir.writeFile(std::string("out/") + kPages[i], old[i]);
        const int filler = ::open((run.out + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        while (::write(filler, block.data(), 1) > 0) {
        }
        ::close(filler);

        const ConvertOutcome o = run.Convert();
        says = "exit " + std::to_string(o.exitCode) + ": " + o.err;
        if (o.exitCode != 70
            || o.err != "zelk-convert: " + run.out + "/link.html: No space left on device\n")
            done(1);
        for (std::size_t i = 0; i < old.size(); ++i)
            if (ReadFile(run.out + "/" + kPages[i]) != old[i])
                done(2);
        if (testing_support::EntryCount(run.out) != 4)
            done(3);
        done(kPassed);
    }
    ::close(pipeFds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0)
        report.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Faults, AFullFileSystemKeepsTheOldPages)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    PageRun run;
    std::string report;
    const int code = FullDiskRun(run, report);
    if (code == kSkipped)
        GTEST_SKIP() << report;
    EXPECT_EQ(code, kPassed) << report;
}

// An export into a folder that takes no temporary file of its user (only the
// file itself may be written, so it is overwritten in place) on a file system
// that is full: the old export stays whole. The file system is mounted in a
// child of its own, whose exit code tells what went wrong.
TEST(Faults, AFullFileSystemKeepsAnExportThatIsOverwrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system and another user need root";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string fav = dir.makeDir("fav");
    // Links enough that the new export is larger than the old one.
    for (int i = 0; i < 200; ++i)
        dir.writeFile("fav/Links/site" + std::to_string(i) + ".url",
                      testing_support::ShortcutFile("https://example.com/" + std::string(80, 'p') + std::to_string(i)));
    const std::string ini = dir.writeFile("zelk.ini", "[ITEMS]\r\n");
    const std::string mountPoint = dir.makeDir("fs");
    const std::string folder = mountPoint + "/d";
    const std::string file = folder + "/bm.html";
    const std::string old = "OLD EXPORT " + std::string(8192, 'o');
    enum Step { kWhole = 0, kNotMounted = 1, kWrongOutcome, kChanged, kMoreFiles };
    const int code = testing_support::RunWithOwnMounts([&]() -> int {
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0
            || ::mkdir(folder.c_str(), 0755) != 0)
            return kNotMounted;
        dir.writeFile("fs/d/bm.html", old);
        ::chmod(file.c_str(), 0666);
        ::chmod(folder.c_str(), 0555); // no temporary file for nobody here
        const int filler = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        while (::write(filler, block.data(), 1) > 0) {
        }
        ::close(filler);

        const ConvertOutcome o = RunConvert(
            {"--settings", ini, "--favorites", fav, "--export-bookmarks", file, "--quiet"},
            {{}, [] {
                 if (!testing_support::DropToNobody())
                     ::_exit(125);
             }, {}});
        if (o.exitCode != 70 || o.err != "zelk-convert: " + file + ": No space left on device\n") {
            std::fprintf(stderr, "exit %d: %s", o.exitCode, o.err.c_str());
            return kWrongOutcome;
        }
        if (ReadFile(file) != old)
            return kChanged;
        return testing_support::EntryCount(folder) == 1 ? kWhole : kMoreFiles;
    });
    if (code == testing_support::kNoOwnMounts || code == kNotMounted)
        GTEST_SKIP() << "cannot mount a tmpfs of its own here";
    EXPECT_EQ(code, kWhole);
}

} // namespace
