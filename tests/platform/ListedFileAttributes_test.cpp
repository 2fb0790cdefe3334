#include "platform/FileAttributes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <cstring>

using testing_support::TempDir;

namespace {

std::uint32_t g_answer = 0;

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
    const fileattr::AttributeReader previous = fileattr::SetAttributeReader(&Answer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        g_answer = c.attrs;
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file)), c.hiddenOrSystem);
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
        if (c.dosattrib
            && ::setxattr(file.c_str(), "user.DOSATTRIB", c.dosattrib, std::strlen(c.dosattrib), 0) != 0)
            GTEST_SKIP() << "no user extended attributes here";
        const std::uint32_t attrs = fileattr::SystemAttributes(file);
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file)),
                  (attrs & (fileattr::kHidden | fileattr::kSystem)) != 0);
        EXPECT_EQ(fileattr::IsHiddenOrSystemFile(file, DeviceOf(file)),
                  c.dosattrib && (std::strtoul(c.dosattrib, nullptr, 16) & 0x6) != 0);
    }
    EXPECT_FALSE(fileattr::IsHiddenOrSystemFile(dir / "missing", DeviceOf(dir.path())));
}

} // namespace
