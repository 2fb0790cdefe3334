#include "platform/AtomicFile.h"
#include "support/ErrorPrinting.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

using errors::Kind;
using testing_support::ReadFile;
using testing_support::RunUnprivileged;
using testing_support::TempDir;

namespace {

const errors::Error kReplaced{};

int EntriesIn(const std::string& folder)
{
    int count = 0;
    DIR* dir = ::opendir(folder.c_str());
    while (dirent* e = ::readdir(dir))
        count += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    ::closedir(dir);
    return count;
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string file = dir.writeFile("page.html", "old content that is longer");
    EXPECT_EQ(atomicfile::Replace(file, "new"), kReplaced);
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(AtomicFile, CreationFailuresWriteNothing)
{
    TempDir dir;
    const std::string readOnly = dir.writeFile("ro.html", "keep");
    ::chmod(readOnly.c_str(), 0444);
    dir.makeDir("folder.html");
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {readOnly, EACCES},
        {dir / "folder.html", EISDIR},
        {dir / "missing/page.html", ENOENT},
        {dir.path() + "/", EISDIR},
        {"", ENOENT},
    };
    // The failure names the path as it was given.
    for (const Case& c : cases)
        EXPECT_EQ(atomicfile::Replace(c.path, "x"), errors::Fail(Kind::CreateFailed, c.error, c.path));
    EXPECT_EQ(ReadFile(readOnly), "keep");
    EXPECT_EQ(EntriesIn(dir.path()), 2);
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces)
{
    TempDir dir;
    const std::string file = dir.writeFile("p.html", "x");
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(atomicfile::Replace(file, "y"), kReplaced);
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The umask for the time of a test.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(AtomicFile, ANewFileGetsReadAndWriteLessTheUmask)
{
    TempDir dir;
    const Umask mask(027);
    ASSERT_EQ(atomicfile::Replace(dir / "new.html", "x"), kReplaced);
    EXPECT_EQ(StatOf(dir / "new.html").st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(dir / "new.html"), "x");
}

TEST(AtomicFile, AReplacedFileKeepsOnlyItsPermissionBits)
{
    TempDir dir;
    const std::string file = dir.writeFile("p.html", "x");
    ASSERT_EQ(::chmod(file.c_str(), 06777), 0);
    ASSERT_EQ(atomicfile::Replace(file, "y"), kReplaced);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0777u);
    EXPECT_EQ(ReadFile(file), "y");
}

TEST(AtomicFile, AReplacedFileKeepsItsOwnerWherePermitted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    TempDir dir;
    const std::string file = dir.writeFile("p.html", "x");
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
    ASSERT_EQ(atomicfile::Replace(file, "y"), kReplaced);
    const struct stat st = StatOf(file);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(AtomicFile, ASymbolicLinkIsWrittenThroughToItsTarget)
{
    TempDir dir;
    const std::string target = dir.writeFile("real/page.html", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    dir.makeDir("out");
    ASSERT_EQ(::symlink("../real/page.html", (dir / "out/link.html").c_str()), 0);
    // A link to a link, and a link whose target does not exist yet.
    ASSERT_EQ(::symlink("link.html", (dir / "out/again.html").c_str()), 0);
    ASSERT_EQ(::symlink("../real/new.html", (dir / "out/dangling.html").c_str()), 0);

    ASSERT_EQ(atomicfile::Replace(dir / "out/link.html", "new"), kReplaced);
    EXPECT_TRUE(S_ISLNK(StatOf(dir / "out/link.html").st_mode));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u); // the target's rights
    ASSERT_EQ(atomicfile::Replace(dir / "out/again.html", "newer"), kReplaced);
    EXPECT_EQ(ReadFile(target), "newer");
    ASSERT_EQ(atomicfile::Replace(dir / "out/dangling.html", "created"), kReplaced);
    EXPECT_TRUE(S_ISLNK(StatOf(dir / "out/dangling.html").st_mode));
    EXPECT_EQ(ReadFile(dir / "real/new.html"), "created");
    EXPECT_EQ(EntriesIn(dir / "out"), 3);
    EXPECT_EQ(EntriesIn(dir / "real"), 2);
}

TEST(AtomicFile, ALinkLoopOrALinkToAFolderIsACreationFailure)
{
    TempDir dir;
    ASSERT_EQ(::symlink("b.html", (dir / "a.html").c_str()), 0);
    ASSERT_EQ(::symlink("a.html", (dir / "b.html").c_str()), 0);
    dir.makeDir("folder");
    ASSERT_EQ(::symlink("folder", (dir / "f.html").c_str()), 0);
    // The failure names the link that was given, not where it leads.
    EXPECT_EQ(atomicfile::Replace(dir / "a.html", "x"),
              errors::Fail(Kind::CreateFailed, ELOOP, dir / "a.html"));
    EXPECT_EQ(atomicfile::Replace(dir / "f.html", "x"),
              errors::Fail(Kind::CreateFailed, EISDIR, dir / "f.html"));
    EXPECT_EQ(EntriesIn(dir.path()), 4);
}

TEST(AtomicFile, EveryNameTheFileSystemTakesCanBeReplaced)
{
    TempDir dir;
    for (std::size_t length : {250u, 255u}) {
        const std::string file = dir.writeFile(std::string(length, 'n'), "old");
        ASSERT_EQ(ReadFile(file), "old");
        EXPECT_EQ(atomicfile::Replace(file, "new"), kReplaced) << length;
        EXPECT_EQ(ReadFile(file), "new");
        ASSERT_EQ(atomicfile::Replace(dir / std::string(length, 'm'), "made"), kReplaced) << length;
    }
    EXPECT_EQ(EntriesIn(dir.path()), 4);
}

TEST(AtomicFile, ARelativeLinkBesideARelativePathIsFollowedFromItsFolder)
{
    TempDir dir;
    const std::string target = dir.writeFile("target.html", "old");
    ASSERT_EQ(::symlink("target.html", (dir / "link.html").c_str()), 0);
    // In a child, so that the test's own folder stays where it is.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::chdir(dir.path().c_str()) == 0 && !atomicfile::Replace("link.html", "new") ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_TRUE(S_ISLNK(StatOf(dir / "link.html").st_mode));
    EXPECT_EQ(EntriesIn(dir.path()), 2);
}

// A file larger than the process may write: the write fails after creation.
TEST(AtomicFile, AWriteThatFailsAfterCreationKeepsTheOldFileAndNamesIt)
{
    TempDir dir;
    const std::string file = dir.writeFile("page.html", "old");
    // In a child, so that the size limit stays its own.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        const errors::Error r = atomicfile::Replace(file, "a page longer than the limit");
        ::_exit(r == errors::Fail(Kind::WriteFailed, EFBIG, file) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

// Each permission case runs as nobody; the child's exit code tells the outcome.
enum Outcome { kOk = 0, kCreateFailedEacces = 1, kOther = 2 };

int ReplaceAndClassify(const std::string& path, const std::string& bytes)
{
    const errors::Error r = atomicfile::Replace(path, bytes);
    if (!r)
        return kOk;
    if (r == errors::Fail(Kind::CreateFailed, EACCES, path))
        return kCreateFailedEacces;
    return kOther + r.system;
}

TEST(AtomicFile, AFileTheUserMayNotWriteIsNotReplacedEvenInAWritableFolder)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string file = dir.writeFile("link.html", "root's page");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    struct stat before = StatOf(file);
    if (before.st_uid == ::geteuid() && ::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user: run as root";
    EXPECT_EQ(RunUnprivileged([&] { return ReplaceAndClassify(file, "mine"); }),
              kCreateFailedEacces);
    EXPECT_EQ(ReadFile(file), "root's page");
    EXPECT_EQ(StatOf(file).st_ino, before.st_ino);
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(AtomicFile, AWritableFileInAFolderThatTakesNoTemporaryIsOverwrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a folder of another user: run as root";
    TempDir dir;
    const std::string folder = dir.makeDir("shared");
    const std::string file = dir.writeFile("shared/link.html", "an old page, longer than the new");
    const std::string locked = dir.writeFile("shared/locked.html", "locked");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0); // nobody may not add a file here
    const ino_t inode = StatOf(file).st_ino;
    EXPECT_EQ(RunUnprivileged([&] { return ReplaceAndClassify(file, "new page"); }), kOk);
    EXPECT_EQ(ReadFile(file), "new page");
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_uid, 0u);
    // A page that may not be written stays a creation failure there too.
    EXPECT_EQ(RunUnprivileged([&] { return ReplaceAndClassify(locked, "x"); }),
              kCreateFailedEacces);
    EXPECT_EQ(ReadFile(locked), "locked");
    // A new page cannot be made there at all.
    EXPECT_EQ(RunUnprivileged([&] { return ReplaceAndClassify(folder + "/new.html", "x"); }),
              kCreateFailedEacces);
    EXPECT_EQ(EntriesIn(folder), 2);
}

} // namespace
