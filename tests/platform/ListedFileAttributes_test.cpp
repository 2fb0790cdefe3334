/*
 * Checks that the hidden-or-system question about a file gets the same answer by path and through
 * an open descriptor. The first test swaps in a reader that returns whatever g_answer holds, so
 * the bits are chosen freely and the file's real state plays no part. The other tests leave the
 * reader alone and write extended attributes to real files, then compare the answer with
 * SystemAttributes or with the text written. Where the file system refuses user attributes, those
 * tests are skipped.
 */
#include "platform/FileAttributes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <cstring>

using testing_support::TempDir;

namespace {

std::uint32_t g_answer = 0;

// Ignores the path; a plain function carries no state, so the test sets g_answer before each
// question.
std::uint32_t Answer(const std::string&)
{
    return g_answer;
}

dev_t DeviceOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_dev;
}

TEST(IsHiddenOrSystemFile, AsksTheInstalledReader)
{
    // One of the two bits is enough, whatever stands beside it, and kInvalid must give false
    // whichever bits that value holds.
    const struct {
        std::uint32_t attrs;
        bool hiddenOrSystem;
    } cases[] = {
        {fileattr::kHidden | fileattr::kSystem, true},
        {fileattr::kHidden, true},
        {fileattr::kSystem | fileattr::kArchive, true},
        {fileattr::kReadOnly | fileattr::kArchive, false},
        {fileattr::kNormal, false},
        {fileattr::kInvalid, false},
    };
    TempDir dir;
    const std::string file = dir.writeFile("desktop.ini", "");
    // The reader is shared by the whole process, so the earlier one is kept to be put back after
    // the loop.
    const fileattr::AttributeReader previous = fileattr::SetAttributeReader(&Answer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        g_answer = c.attrs;
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file)), c.hiddenOrSystem);
        // An open descriptor changes nothing: the installed reader still answers.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file), fd), c.hiddenOrSystem);
        ::close(fd);
    }
    fileattr::SetAttributeReader(previous);
}

TEST(IsHiddenOrSystemFile, AgreesWithTheSystemReader)
{
    TempDir dir;
    const struct {
        const char* name;
        const char* dosattrib; // Samba's text, or none
    } cases[] = {
        {"plain.url", nullptr}, {"hidden.ini", "0x2"},   {"system.ini", "0x4"},
        {"both.ini", "0x26"},   {"archive.url", "0x20"}, {"readonly.url", "0x21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.writeFile(c.name, "");
        // A null text leaves the file without the attribute. The length leaves out the closing
        // NUL, so only the visible characters are stored.
        if (c.dosattrib
            && ::setxattr(file.c_str(), "user.DOSATTRIB", c.dosattrib, std::strlen(c.dosattrib), 0) != 0)
            GTEST_SKIP() << "no user extended attributes here";
        const std::uint32_t attrs = fileattr::SystemAttributes(file);
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file)),
                  (attrs & (fileattr::kHidden | fileattr::kSystem)) != 0);
        // Worked out from the text itself, so an error shared by both calls above would still
        // show: 0x26 & 0x6 is 0x6, true; 0x21 & 0x6 is 0, false.
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file)),
                  c.dosattrib && (std::strtoul(c.dosattrib, nullptr, 16) & 0x6) != 0);
        // Read through an open descriptor, the answer is the same.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file), fd),
                  (attrs & (fileattr::kHidden | fileattr::kSystem)) != 0);
        ::close(fd);
    }
    // A missing file has no device of its own, so its folder's is passed.
    EXPECT_FALSE(fileattr::IsHiddenOrSystemFile(dir / "missing", DeviceOf(dir.path())));
}

TEST(IsHiddenOrSystemFile, OtherAttributesBesideSambasChangeNothing)
{
    TempDir dir;
    const std::string plain = dir.writeFile("plain.url", "");
    const std::string hidden = dir.writeFile("hidden.ini", "");
    if (::setxattr(plain.c_str(), "user.comment", "x", 1, 0) != 0
        || ::setxattr(hidden.c_str(), "user.comment", "x", 1, 0) != 0
        || ::setxattr(hidden.c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    // The first round passes -1 in place of a descriptor, the second passes open ones.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        const int fdPlain = open ? ::open(plain.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        const int fdHidden = open ? ::open(hidden.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        EXPECT_FALSE(fileattr::IsHiddenOrSystemFile(plain, DeviceOf(plain), fdPlain));
        EXPECT_TRUE(fileattr::IsHiddenOrSystemFile(hidden, DeviceOf(hidden), fdHidden));
        if (open)
            ::close(fdPlain), ::close(fdHidden);
    }
    // Masked, since only the hidden bit matters here.
    EXPECT_EQ(fileattr::SystemAttributes(plain) & fileattr::kHidden, 0u);
    EXPECT_EQ(fileattr::SystemAttributes(hidden) & fileattr::kHidden, fileattr::kHidden);
}

} // namespace
