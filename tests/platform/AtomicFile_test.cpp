#include "platform/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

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
    EXPECT_TRUE(atomicfile::Replace(file, "new").ok());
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
    for (const Case& c : cases) {
        const atomicfile::Result r = atomicfile::Replace(c.path, "x");
        EXPECT_EQ(r.kind, atomicfile::Result::Kind::CreateFailed) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
    }
    EXPECT_EQ(ReadFile(readOnly), "keep");
    EXPECT_EQ(EntriesIn(dir.path()), 2);
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces)
{
    TempDir dir;
    const std::string file = dir.writeFile("p.html", "x");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(atomicfile::Replace(file, "y").ok());
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
