/*
 * Checks the replacement of files by writing real ones in a temporary folder and then looking at
 * what is left: the bytes, the mode, the owner, the inode, and the number of entries, which gives
 * away a forgotten temporary file. Failures are compared as whole errors, so kind, system error
 * and path must all match. Tests that need another user, a kernel setting or a mount skip where
 * they cannot have it. The current folder and the size limit are changed in forked children, which
 * report back through their exit code.
 */
#include "platform/AtomicFile.h"
#include "support/ErrorPrinting.h"
#include "support/KernelSetting.h"
#include "support/OwnMounts.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

using errors::Kind;
using testing_support::KernelSetting;
using testing_support::ReadFile;
using testing_support::RunUnprivileged;
using testing_support::TempDir;

namespace {

// An error without a kind stands for success and tests as false, which is why other checks here
// can write !r or !Replace(...).
const errors::Error kReplaced{};

int EntriesIn(const std::string& folder)
{
    // Only the folder itself and its parent are left out of the count. Other names that begin with
    // a dot are counted, so a hidden temporary file shows up too.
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
    // The old text is longer than the new one, so a write that failed to shorten the file would
    // leave a visible tail.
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
    // The two entries are the read-only page and the folder made above; no failed call may add a
    // file or make the missing folder.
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

// Looks at the path itself with lstat, so that a symbolic link is reported as a link and not as
// its target; the S_ISLNK checks depend on this.
struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The umask for the time of a test.
class Umask {
public:
    // umask() sets the new mask and returns the old one, which the destructor puts back. The mask
    // belongs to the whole process, so without that it would carry over into later tests.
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
    // Read and write for everyone is 0666; a mask of 027 takes away the group's write bit and all
    // of the others' bits, which leaves 0640.
    EXPECT_EQ(StatOf(dir / "new.html").st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(dir / "new.html"), "x");
}

TEST(AtomicFile, AReplacedFileKeepsOnlyItsPermissionBits)
{
    TempDir dir;
    const std::string file = dir.writeFile("p.html", "x");
    // 06777 is the set-user-ID and set-group-ID bits on top of 0777. The check below masks with
    // 07777 instead of 0777, so either bit would show if it were carried over to the new content.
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
    // The owner and mode are read after the replacement. Root is writing, so a new file that was
    // not given back to its owner would show user 0 here.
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
    // A relative target counts from the folder that holds the link, here out, and not from the
    // current folder of the test.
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
    // The three links are still the only entries in out, and real holds just page.html and the
    // new.html made through the dangling link. A temporary file left beside the link or beside the
    // target would change one of the counts.
    EXPECT_EQ(EntriesIn(dir / "out"), 3);
    EXPECT_EQ(EntriesIn(dir / "real"), 2);
}

TEST(AtomicFile, ALinkLoopOrALinkToAFolderIsACreationFailure)
{
    TempDir dir;
    // Each of the two links leads to the other, so following them never reaches a file and must
    // end with ELOOP.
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
    // 255 bytes is the usual limit for a file name on Linux. A temporary name made by adding to
    // the page's own name would be too long at that length, and for an added part of more than
    // five bytes already at 250.
    for (std::size_t length : {250u, 255u}) {
        const std::string file = dir.writeFile(std::string(length, 'n'), "old");
        ASSERT_EQ(ReadFile(file), "old");
        EXPECT_EQ(atomicfile::Replace(file, "new"), kReplaced) << length;
        EXPECT_EQ(ReadFile(file), "new");
        ASSERT_EQ(atomicfile::Replace(dir / std::string(length, 'm'), "made"), kReplaced) << length;
    }
    // Two lengths, each with one replaced and one newly made file, give four entries.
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
    // The child ends with 0 only if it could change folder and the replacement gave no error.
    // _exit keeps it from going on into the checks that belong to the parent.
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
        // By default this signal ends the process when a write passes the limit. With the signal
        // ignored, the write fails with EFBIG instead, which is the error the test wants to see.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. Creating a file is still possible, but the page does not
        // fit into 4 bytes, so the failure comes while writing and has to be WriteFailed, not
        // CreateFailed.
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

// Turns the result into a number that can pass through a child's exit code, since the parent
// cannot see the error itself.
int ReplaceAndClassify(const std::string& path, const std::string& bytes)
{
    const errors::Error r = atomicfile::Replace(path, bytes);
    if (!r)
        return kOk;
    if (r == errors::Fail(Kind::CreateFailed, EACCES, path))
        return kCreateFailedEacces;
    // Adding the system error keeps an unexpected failure apart from the two expected outcomes and
    // tells its cause: a result of 3 means system error 1.
    return kOther + r.system;
}

TEST(AtomicFile, AFileTheUserMayNotWriteIsNotReplacedEvenInAWritableFolder)
{
    TempDir dir;
    // Everyone may add and rename files in this folder, so a replacement by renaming would
    // succeed. Only the file's own mode, 0644, stands against the write, and it has to be
    // respected.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string file = dir.writeFile("link.html", "root's page");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    struct stat before = StatOf(file);
    if (before.st_uid == ::geteuid() && ::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user: run as root";
    EXPECT_EQ(RunUnprivileged([&] { return ReplaceAndClassify(file, "mine"); }),
              kCreateFailedEacces);
    EXPECT_EQ(ReadFile(file), "root's page");
    // The same inode shows that the file was not exchanged for a copy with equal content.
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
    // This page may be written by anyone, while the folder's 0755 lets only root add or rename
    // entries. Overwriting the existing file is then the one way left to nobody.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0); // nobody may not add a file here
    const ino_t inode = StatOf(file).st_ino;
    EXPECT_EQ(RunUnprivileged([&] { return ReplaceAndClassify(file, "new page"); }), kOk);
    EXPECT_EQ(ReadFile(file), "new page");
    // A file put in its place by renaming would have a new inode and belong to nobody. The old
    // inode and root as owner show that the content was written into the existing file.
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

constexpr uid_t kOtherUser = 65534;

// A link another user put into a folder: made here, then given to `owner`.
void PutLink(const std::string& target, const std::string& link, uid_t owner)
{
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
    // lchown changes the owner of the link itself; chown would follow the link and give the target
    // away instead.
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << link;
}

TEST(AtomicFile, ALinkIsFollowedOnlyWhereTheKernelWouldFollowIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs links and folders of another user: run as root";
    // With this setting on, Linux follows a link in a sticky folder that everyone may write only
    // if the link belongs to the user following it or to the folder's owner. A non-empty why()
    // means that the setting could not be had, and the test skips.
    const KernelSetting protectedLinks("fs/protected_symlinks", "1");
    if (!protectedLinks.why().empty())
        GTEST_SKIP() << protectedLinks.why();
    // In the first row the folder is root's with mode 01777, and the link belongs to neither the
    // writer, root, nor the folder's owner, so it is refused. Each later row changes one condition
    // of the rule: a matching folder owner, the writer's own link, no sticky bit, or a folder that
    // others may not write.
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in root's sticky public folder", 01777, 0, kOtherUser, false},
        {"a link of the public folder's owner", 01777, kOtherUser, kOtherUser, true},
        {"the writer's own link", 01777, kOtherUser, 0, true},
        {"a public folder without the sticky bit", 0777, 0, kOtherUser, true},
        {"a sticky folder that only its owner may write", 01755, 0, kOtherUser, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string victim = dir.writeFile("victim.conf", "secret");
        // Root could write this file whatever its mode, so in the refused row the link rule alone
        // keeps its content.
        ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
        const std::string pub = dir.makeDir("pub");
        ASSERT_EQ(::chown(pub.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(pub.c_str(), c.folderMode), 0);
        const std::string link = pub + "/link.html";
        PutLink(victim, link, c.linkOwner);

        const errors::Error r = atomicfile::Replace(link, "page");
        if (c.followed) {
            EXPECT_EQ(r, kReplaced) << c.what;
            EXPECT_EQ(ReadFile(victim), "page") << c.what;
        } else {
            EXPECT_EQ(r, errors::Fail(Kind::CreateFailed, EACCES, link)) << c.what;
            EXPECT_EQ(ReadFile(victim), "secret") << c.what;
        }
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode)) << c.what;
        EXPECT_EQ(EntriesIn(pub), 1) << c.what;
    }
}

TEST(AtomicFile, EveryLinkOnTheWayIsCheckedAndNoneWhenTheKernelChecksNone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs links and folders of another user: run as root";
    TempDir dir;
    const std::string victim = dir.writeFile("victim.conf", "secret");
    const std::string pub = dir.makeDir("pub");
    ASSERT_EQ(::chmod(pub.c_str(), 01777), 0);
    dir.makeDir("out");
    // The writer's own page links to another user's link in the public folder.
    PutLink(victim, pub + "/planted", kOtherUser);
    // The way to the file is out/link.html, then pub/planted, then victim.conf. The first link is
    // root's own in an ordinary folder and may be followed; the second is the one that the rule
    // refuses.
    PutLink(pub + "/planted", dir / "out/link.html", 0);
    {
        // The setting lives only in this block, so it is over before the other value is set below.
        // The failure names the link that was given, not the planted one on the way.
        const KernelSetting protectedLinks("fs/protected_symlinks", "1");
        if (!protectedLinks.why().empty())
            GTEST_SKIP() << protectedLinks.why();
        EXPECT_EQ(atomicfile::Replace(dir / "out/link.html", "page"),
                  errors::Fail(Kind::CreateFailed, EACCES, dir / "out/link.html"));
        EXPECT_EQ(ReadFile(victim), "secret");
    }
    const KernelSetting unprotected("fs/protected_symlinks", "0");
    if (!unprotected.why().empty())
        GTEST_SKIP() << unprotected.why();
    EXPECT_EQ(atomicfile::Replace(dir / "out/link.html", "page"), kReplaced);
    EXPECT_EQ(ReadFile(victim), "page");
    EXPECT_EQ(EntriesIn(pub), 1);
}

TEST(AtomicFile, AnotherUsersFileInAStickySharedFolderIsRefusedAsTheKernelRefusesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs files of another user: run as root";
    // Level 1 covers sticky folders that everyone may write, and level 2 adds those that only the
    // group may write. So 01770 is let through at level 1 and refused at level 2, both times with
    // the same file and owner.
    struct Case {
        const char* level;
        mode_t folderMode;
        uid_t fileOwner;
        bool refused;
    } cases[] = {
        {"1", 01777, kOtherUser, true},
        {"1", 01770, kOtherUser, false}, // only the group may write: level 2's
        {"2", 01770, kOtherUser, true},
        {"2", 01777, 0, false},          // the writer's own file
        {"2", 0777, kOtherUser, false},  // no sticky bit
        {"0", 01777, kOtherUser, false},
    };
    for (const Case& c : cases) {
        const KernelSetting protectedRegular("fs/protected_regular", c.level);
        if (!protectedRegular.why().empty())
            GTEST_SKIP() << protectedRegular.why();
        TempDir dir;
        const std::string pub = dir.makeDir("pub");
        ASSERT_EQ(::chmod(pub.c_str(), c.folderMode), 0);
        const std::string file = dir.writeFile("pub/bm.html", "planted");
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        // Everyone may write the file, so a refusal cannot come from its mode and has to come from
        // the folder and the owner.
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        // The folder mode is printed in decimal: 01777 appears in a failure message as 1023.
        const std::string what = std::string("level ") + c.level + ", folder "
                                 + std::to_string(c.folderMode) + ", owner " + std::to_string(c.fileOwner);

        const errors::Error r = atomicfile::Replace(file, "page");
        if (c.refused) {
            EXPECT_EQ(r, errors::Fail(Kind::CreateFailed, EACCES, file)) << what;
            EXPECT_EQ(ReadFile(file), "planted") << what;
        } else {
            EXPECT_EQ(r, kReplaced) << what;
            EXPECT_EQ(ReadFile(file), "page") << what;
            // The writer is root, but the file still belongs to the user it belonged to before.
            EXPECT_EQ(StatOf(file).st_uid, c.fileOwner) << what;
        }
        EXPECT_EQ(EntriesIn(pub), 1) << what;
    }
}

// The in-place overwrite on a file system that cannot give the new size:
// one that is full, and one that cannot reserve space at all. The file
// systems are mounted in a child of their own; its exit code tells what
// went wrong.
TEST(AtomicFile, AnOverwriteInPlaceThatCannotHaveItsSizeLeavesTheOldFileWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a folder of another user and a mount: run as root";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string mountPoint = dir.makeDir("fs");
    const std::string old(16384, 'o');
    // The new page is 16 KiB longer than the old one, so writing over the old file needs more
    // space than the file already has.
    const std::string page(32768, 'n');
    struct Case {
        const char* type;
        const char* options;
        int error;
    } cases[] = {
        {"tmpfs", "size=64k,mode=0755", ENOSPC}, // then filled
        {"ramfs", "mode=0755", EOPNOTSUPP},      // has no fallocate
    };
    // The child's checks run in order and the first that fails gives the exit code, so the number
    // in a failure message names the step: 2 is a wrong result, 3 a changed content, 4 another
    // inode, 5 an extra file.
    enum Step { kWhole = 0, kNotMounted = 1, kWrongOutcome, kChanged, kOtherFile, kMoreFiles };
    for (const Case& c : cases) {
        const int code = testing_support::RunWithOwnMounts([&]() -> int {
            if (::mount(c.type, mountPoint.c_str(), c.type, 0, c.options) != 0)
                return kNotMounted;
            const std::string folder = mountPoint + "/shared";
            const std::string file = folder + "/bm.html";
            if (::mkdir(folder.c_str(), 0755) != 0)
                return kNotMounted;
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd < 0 || ::write(fd, old.data(), old.size()) != static_cast<ssize_t>(old.size()))
                return kNotMounted;
            ::fchmod(fd, 0666);
            ::close(fd);
            ::chmod(folder.c_str(), 0555); // no temporary file for nobody here
            // Only the file system with a fixed size is filled. The other one fails without this,
            // because it cannot reserve space.
            if (c.error == ENOSPC) {
                const int filler = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
                const std::string block(4096, 'f');
                // Whole blocks are written until no more fit, then single bytes, so that no space
                // remains for the longer page.
                while (::write(filler, block.data(), block.size()) > 0) {
                }
                while (::write(filler, block.data(), 1) > 0) {
                }
                ::close(filler);
            }
            const ino_t inode = StatOf(file).st_ino;
            // Nobody cannot make a temporary file in the folder, so the replacement has to try the
            // overwrite. It must fail as WriteFailed with this row's system error, before the old
            // bytes are touched.
            const int written = RunUnprivileged([&] {
                return atomicfile::Replace(file, page) == errors::Fail(Kind::WriteFailed, c.error, file) ? 0 : 1;
            });
            if (written != 0)
                return kWrongOutcome;
            if (ReadFile(file) != old)
                return kChanged;
            if (StatOf(file).st_ino != inode)
                return kOtherFile;
            return EntriesIn(folder) == 1 ? kWhole : kMoreFiles;
        });
        // Being unable to mount says nothing about the replacement, so both of these codes skip
        // the test instead of failing it.
        if (code == testing_support::kNoOwnMounts || code == kNotMounted)
            GTEST_SKIP() << "cannot mount a " << c.type << " of its own here";
        EXPECT_EQ(code, kWhole) << c.type;
    }
}

} // namespace
