// Places databases made to harm the reader, or damaged: a bookmark table
// that gives rows without end, a page that lost cells, and the private
// copies of runs that were killed outright.
#include "bookmarks/BookmarkFile.h"
#include "support/CraftedPlaces.h"
#include "support/Environment.h"
#include "support/TempDir.h"
#include "platform/SignalCleanup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace {

using testing_support::TempDir;

TEST(HostilePlaces, CraftedDatabasesAreToldAndIntactOnesRead)
{
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
        errors::Kind kind;
        std::size_t links; // when read
    } cases[] = {
        {"the bookmark table a view without end", testing_support::EndlessPlaces(dir), errors::Kind::TooLarge, 0},
        {"a leaf page with fewer cells than it holds", testing_support::DamagedLeafPlaces(dir),
         errors::Kind::Damaged, 0},
        {"the same links intact", testing_support::PlacesBytes(dir, "intact.sqlite", testing_support::ManyLinksSql(2000)),
         errors::Kind::None, 2000},
        // Every bookmark joined to many addresses: more rows than a table of
        // this size can hold.
        {"a join that multiplies the rows",
         testing_support::PlacesBytes(
             dir, "join.sqlite",
             testing_support::ManyLinksSql(300)
                 + "CREATE TABLE many (id INTEGER); WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                   " WHERE x < 300) INSERT INTO many SELECT 1 FROM c;"
                   "ALTER TABLE moz_places RENAME TO real_places;"
                   "CREATE VIEW moz_places AS SELECT r.id, r.url FROM real_places r, many m WHERE m.id = r.id;"),
         errors::Kind::TooLarge, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bookmarks::Folder tree;
        const errors::Error e = bookmarks::Parse(c.bytes, tree);
        EXPECT_EQ(e.kind, c.kind) << e.detail;
        if (c.kind == errors::Kind::Damaged) {
            EXPECT_NE(e.detail.find("SQLite"), std::string::npos) << e.detail;
        }
        if (!e) {
            EXPECT_EQ(tree.LinkCount(), c.links);
        }
    }
}

// A copy that a run killed outright left is removed by the next read of a
// database; a copy of a process that still runs, and folders of other
// names, stay.
TEST(HostilePlaces, LeftoverCopiesOfProcessesThatAreGoneAreRemoved)
{
    TempDir dir;
    const std::string places = testing_support::PlacesBytes(dir, "p.sqlite", testing_support::ManyLinksSql(3));
    const std::string temporary = dir.makeDir("tmp");
    testing_support::ScopedEnv tmpdir("TMPDIR", temporary.c_str());
    // A process that is gone: a child that ended and was waited for.
    std::fflush(nullptr);
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string dead = "tmp/zelk-places-" + std::to_string(gone) + "-Ab3dEf";
    const std::string live = "tmp/zelk-places-" + std::to_string(::getppid()) + "-Xy9zQw";
    for (const std::string& folder : {dead, live, std::string("tmp/zelk-places-AbCdEf"), std::string("tmp/other")}) {
        dir.writeFile(folder + "/places.sqlite", "copy");
        dir.writeFile(folder + "/places.sqlite-wal", "log");
    }
    bookmarks::Folder tree;
    ASSERT_FALSE(bookmarks::Parse(places, tree));
    EXPECT_FALSE(testing_support::FileExists(dir / dead));
    EXPECT_TRUE(testing_support::FileExists(dir / live + "/places.sqlite"));
    EXPECT_TRUE(testing_support::FileExists(dir / "tmp/zelk-places-AbCdEf/places.sqlite"));
    EXPECT_TRUE(testing_support::FileExists(dir / "tmp/other/places.sqlite"));
    // Its own copy is gone too.
    EXPECT_EQ(testing_support::EntryCount(temporary), 3u);
}

// What both programs prepare at start-up: a registered folder is removed
// when a signal ends the process, which then ends by that signal; past the
// file-size limit a write fails with EFBIG instead of ending the process.
TEST(HostilePlaces, PreparedSignalsRemoveRegisteredFoldersAndLetWritesFail)
{
    static const char* const kNames[] = {"places.sqlite", nullptr};
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TempDir dir;
        const std::string folder = dir.makeDir("copy");
        dir.writeFile("copy/places.sqlite", "copy");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            std::signal(signal, SIG_DFL);
            cleanup::PrepareSignals();
            cleanup::Register(folder, kNames);
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_FALSE(testing_support::FileExists(folder)) << signal;
    }
    TempDir dir;
    const std::string file = dir / "big";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        cleanup::PrepareSignals();
        const struct rlimit limit {4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
        const bool shortWrite = ::write(fd, "12345678", 8) == 4;
        const bool refused = ::write(fd, "5678", 4) < 0 && errno == EFBIG;
        ::_exit(shortWrite && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
