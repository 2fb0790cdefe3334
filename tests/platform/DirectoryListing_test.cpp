#include "platform/DirectoryListing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

using testing_support::TempDir;

namespace {

std::map<std::string, dirlist::Kind> ListAll(dirlist::Listing& listing)
{
    std::map<std::string, dirlist::Kind> entries;
    dirlist::Entry entry;
    while (listing.Next(entry))
        entries.emplace(std::string(entry.name), entry.kind);
    return entries;
}

TEST(DirectoryListing, GivesEveryEntryWithTheTypeTheFolderRecords)
{
    TempDir dir;
    dir.writeFile("file.url", "x");
    dir.makeDir("folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("folder", (dir / "link").c_str()), 0);

    dirlist::Listing listing(dir.path());
    ASSERT_TRUE(listing.ok());
    const std::map<std::string, dirlist::Kind> entries = ListAll(listing);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries.count("."), 1u);
    EXPECT_EQ(entries.count(".."), 1u);
    // Some file systems record no types; then every entry is Unknown.
    if (entries.at("file.url") != dirlist::Kind::Unknown) {
        EXPECT_EQ(entries.at("file.url"), dirlist::Kind::RegularFile);
        EXPECT_EQ(entries.at("folder"), dirlist::Kind::Folder);
        EXPECT_EQ(entries.at("pipe"), dirlist::Kind::Special);
    }
    EXPECT_EQ(entries.at("link"), dirlist::Kind::Unknown);
}

TEST(DirectoryListing, KnowsTheIdentityOfTheListedFolder)
{
    TempDir dir;
    const std::string folder = dir.makeDir("folder");
    ASSERT_EQ(::symlink("folder", (dir / "link").c_str()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    for (const std::string& path : {folder, dir / "link"}) {
        dirlist::Listing listing(path);
        ASSERT_TRUE(listing.ok());
        EXPECT_EQ(listing.device(), st.st_dev);
        EXPECT_EQ(listing.inode(), st.st_ino);
    }
}

TEST(DirectoryListing, PathThatIsNoListableFolderGivesNothing)
{
    TempDir dir;
    const std::string file = dir.writeFile("file.url", "x");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    for (const std::string& path : {dir / "missing", file, dir / "pipe", std::string()}) {
        SCOPED_TRACE(path);
        dirlist::Listing listing(path);
        EXPECT_FALSE(listing.ok());
        dirlist::Entry entry;
        EXPECT_FALSE(listing.Next(entry));
    }
}

} // namespace
