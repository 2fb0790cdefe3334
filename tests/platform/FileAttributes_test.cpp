#include "platform/FileAttributes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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
    ::symlink(dir.path().c_str(), (dir / "link").c_str());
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
