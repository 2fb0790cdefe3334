#include "platform/FileAttributes.h"
#include "platform/DirectoryListing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <map>

using testing_support::TempDir;

namespace {

TEST(FileAttributes, DirectoryReadOnlyAndMissing)
{
    TempDir dir;
    const std::string file = dir.writeFile("a.url", "x");
    EXPECT_EQ(fileattr::GetFileAttributes(dir.path()) & fileattr::kDirectory, fileattr::kDirectory);
    EXPECT_EQ(fileattr::GetFileAttributes(file) & fileattr::kDirectory, 0u);
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(fileattr::GetFileAttributes(file) & fileattr::kReadOnly, fileattr::kReadOnly);
    EXPECT_EQ(fileattr::GetFileAttributes(dir / "none"), fileattr::kInvalid);
    ASSERT_EQ(::symlink(dir.path().c_str(), (dir / "link").c_str()), 0);
    EXPECT_NE(fileattr::GetFileAttributes(dir / "link") & fileattr::kDirectory, 0u);
}

TEST(FileAttributes, SambaDosAttributesAreRead)
{
    TempDir dir;
    const std::string file = dir.writeFile("desktop.ini", "x");
    const char value[] = "0x26"; // hidden, system, archive
    if (::setxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value, 0) != 0)
        GTEST_SKIP() << "no user extended attributes on this file system";
    const std::uint32_t attrs = fileattr::GetFileAttributes(file);
    EXPECT_EQ(attrs & (fileattr::kHidden | fileattr::kSystem | fileattr::kArchive), 0x26u);
}

// Where the file system keeps DOS attributes, they are the attributes, the
// read-only bit included, whatever the Unix mode says.
TEST(FileAttributes, KnownDosAttributesGiveTheReadOnlyBitToo)
{
    TempDir dir;
    const struct {
        const char* name;
        bool folder;
        const char* dos; // nullptr: none kept
        mode_t mode;
        std::uint32_t expected;
    } cases[] = {
        {"ro-system-folder", true, "0x5", 0755, 0x15},  // owner may write, DOS says read-only
        {"system-folder", true, "0x4", 0555, 0x14},     // owner may not write, DOS says writable
        {"plain-folder", true, nullptr, 0555, 0x11},    // no DOS attributes: the mode tells
        {"ro-file", false, "0x21", 0644, 0x21},
        {"file", false, "0x20", 0444, 0x20},
        {"mode-ro-file", false, nullptr, 0444, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.folder ? dir.makeDir(c.name) : dir.writeFile(c.name, "x");
        if (c.dos && ::setxattr(path.c_str(), "user.DOSATTRIB", c.dos, std::strlen(c.dos), 0) != 0)
            GTEST_SKIP() << "no user extended attributes on this file system";
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(fileattr::GetFileAttributes(path), c.expected);
        ::chmod(path.c_str(), 0755);
    }
}

// An entry of a listed folder has the attributes of its whole path; only a
// regular file's read-only bit is not asked where no DOS attributes are kept.
TEST(FileAttributes, EntriesOfAnOpenFolderAreAskedByName)
{
    TempDir dir;
    dir.makeDir("folder");
    const std::string hidden = dir.writeFile("hidden.url", "x");
    const char value[] = "0x2";
    const bool dosKept = ::setxattr(hidden.c_str(), "user.DOSATTRIB", value, 3, 0) == 0;
    ::chmod(dir.writeFile("read-only.url", "x").c_str(), 0444);
    dir.writeFile("plain.url", "x");
    ASSERT_EQ(::symlink("folder", (dir / "folder-link").c_str()), 0);
    ASSERT_EQ(::symlink("none", (dir / "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);

    const struct {
        const char* name;
        std::uint32_t expected;
    } cases[] = {
        {"folder", fileattr::kDirectory},
        {"folder-link", fileattr::kDirectory},
        {"hidden.url", dosKept ? fileattr::kHidden : fileattr::kNormal},
        {"read-only.url", fileattr::kNormal}, // a regular file: its mode is not asked
        {"plain.url", fileattr::kNormal},
        {"dangling", fileattr::kInvalid},
        {"pipe", fileattr::kNormal},
    };
    dirlist::Listing listing(dir.path());
    const fileattr::FolderAttributes attributes(listing.fd(), listing.device());
    std::map<std::string, std::uint32_t> found;
    std::string_view name;
    while (listing.Next(name))
        found[std::string(name)] =
            attributes.Of(name.data(), dir / std::string(name), listing.regularFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found[c.name], c.expected);
        // Asked as an entry of unknown type, it has the attributes of its path.
        EXPECT_EQ(attributes.Of(c.name, dir / c.name, false), fileattr::GetFileAttributes(dir / c.name));
    }
}

std::uint32_t EverythingSystem(const std::string&)
{
    return fileattr::kDirectory | fileattr::kSystem;
}

TEST(FileAttributes, TheReaderIsReplaceable)
{
    const auto previous = fileattr::SetAttributeReader(&EverythingSystem);
    EXPECT_EQ(fileattr::GetFileAttributes("/anything"), 0x14u);
    fileattr::SetAttributeReader(previous);
    EXPECT_EQ(fileattr::GetFileAttributes("/nonexistent-zelk-path"), fileattr::kInvalid);
}

} // namespace
