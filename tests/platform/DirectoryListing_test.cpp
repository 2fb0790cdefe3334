/*
 * Checks a folder listing against real entries in a temporary folder. A listing is built from a
 * path, then Next is called until it returns false; error() tells a listing that reached its end,
 * with 0, from one that could not start, with an errno value. The regular-file flag belongs to the
 * name that Next gave last, while device and inode belong to the folder itself.
 */
#include "platform/DirectoryListing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

using testing_support::TempDir;

namespace {

// Drains the listing and copies each viewed name into a set, so the order in which the folder
// yields its entries does not matter.
std::set<std::string> ListAll(dirlist::Listing& listing)
{
    std::set<std::string> names;
    std::string_view name;
    while (listing.Next(name))
        names.emplace(name);
    return names;
}

TEST(DirectoryListing, GivesEveryNameAndEndsWithoutError)
{
    TempDir dir;
    dir.writeFile("file.url", "x");
    dir.makeDir("folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("folder", (dir / "link").c_str()), 0);

    dirlist::Listing listing(dir.path());
    EXPECT_EQ(ListAll(listing),
              (std::set<std::string>{".", "..", "file.url", "folder", "pipe", "link"}));
    EXPECT_EQ(listing.error(), 0);
}

// The listing's word on a regular file spares a question; a link to one,
// a FIFO and a folder are not regular files.
TEST(DirectoryListing, TellsWhichNamesAreRegularFiles)
{
    TempDir dir;
    dir.writeFile("file.url", "x");
    dir.makeDir("folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("file.url", (dir / "link.url").c_str()), 0);

    dirlist::Listing listing(dir.path());
    std::set<std::string> regular;
    std::string_view name;
    while (listing.Next(name))
        if (listing.regularFile())
            regular.emplace(name);
    EXPECT_EQ(regular, std::set<std::string>{"file.url"});
}

TEST(DirectoryListing, KnowsTheIdentityOfTheListedFolder)
{
    TempDir dir;
    const std::string folder = dir.makeDir("folder");
    ASSERT_EQ(::symlink("folder", (dir / "link").c_str()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // stat follows the link, so both paths must report the device and inode of the folder, not
    // those of the link.
    for (const std::string& path : {folder, dir / "link"}) {
        dirlist::Listing listing(path);
        ASSERT_EQ(listing.error(), 0);
        EXPECT_EQ(listing.device(), st.st_dev);
        EXPECT_EQ(listing.inode(), st.st_ino);
    }
}

TEST(DirectoryListing, PathThatIsNoListableFolderGivesNothingAndSaysWhy)
{
    TempDir dir;
    const std::string file = dir.writeFile("file.url", "x");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir / "missing", ENOENT},
        {file, ENOTDIR},
        {std::string(), ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dirlist::Listing listing(c.path);
        EXPECT_EQ(listing.error(), c.error);
        std::string_view name;
        // Next must be callable on a listing that failed to open, and must return false at the
        // first call.
        EXPECT_FALSE(listing.Next(name));
    }
}

} // namespace
