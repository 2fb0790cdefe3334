#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

TEST(ProfileRead, FollowsTheProfileRules)
{
    const std::string text =
        "; comment\r\n"
        "  [ items ]\r\n"
        "  Key1 =  spaced value  \r\n"
        "key2=\"  quoted  \"\n"
        "KEY3='single'\r"
        ";key4=commented\r\n"
        "key4=first\r\n"
        "key4=second\r\n"
        "empty=\r\n"
        "[ITEMS]\r\n"
        "late=ignored\r\n"
        "[other]\r\n"
        "key1=other\r\n";
    struct Case {
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"KEY1", "spaced value"}, {"key2", "  quoted  "}, {"key3", "single"},
        {"key4", "first"},        {"empty", ""},          {"late", std::nullopt},
        {";key4", std::nullopt},  {"missing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profile::Lookup(text, "Items", c.key), c.value) << c.key;
    EXPECT_EQ(profile::Lookup("[open\r\nk=v\r\n", "open", "k"), "v");
}

TEST(ProfileRead, OnlyTheLinesOfTheFirstSectionCount)
{
    // Keys before the section, and after the next header of any name, are
    // not the section's; every kind of line end separates lines.
    const std::string text = "URL=before\r\n[InternetShortcut]\n\rIconIndex=1\r[\r\nURL=after\r\n";
    EXPECT_EQ(profile::Lookup(text, "InternetShortcut", "URL"), std::nullopt);
    EXPECT_EQ(profile::Lookup(text, "InternetShortcut", "IconIndex"), "1");
    EXPECT_EQ(profile::Lookup(text, "", "URL"), "after");
    EXPECT_EQ(profile::Lookup("[s]\r\n\r\nk = v", "s", "k"), "v");
    EXPECT_EQ(profile::Lookup("[s]\r\nk\r\n=v\r\n", "s", "k"), std::nullopt);
    EXPECT_EQ(profile::Lookup("", "s", "k"), std::nullopt);
}

TEST(ProfileRead, DefaultLosesTrailingSpacesWhenMissing)
{
    TempDir dir;
    EXPECT_EQ(profile::GetString("s", "k", "def  ", dir / "none.ini"), "def");
    const std::string file = dir.writeFile("a.ini", "[s]\r\nother=1\r\n");
    EXPECT_EQ(profile::GetString("s", "k", "x ", file), "x");
    EXPECT_EQ(profile::GetString("t", "k", "y", file), "y");
}

TEST(ProfileRead, ValuesAreReadWhole)
{
    TempDir dir;
    const std::string longValue(5000, 'v');
    const std::string file = dir.writeFile("a.ini", "[s]\r\nk=" + longValue + "\r\n");
    EXPECT_EQ(profile::GetString("s", "k", "", file), longValue);
}

TEST(ProfileRead, ByteOrderMarksAreHonoured)
{
    TempDir dir;
    const std::string utf8 = dir.writeFile("u8.ini", "\xEF\xBB\xBF[s]\r\nk=表\r\n");
    EXPECT_EQ(profile::GetString("s", "k", "", utf8), "\x95\x5C");
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"[s]\r\nk=表é\r\n")) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    const std::string file16 = dir.writeFile("u16.ini", utf16);
    EXPECT_EQ(profile::GetString("s", "k", "", file16), "\x95\x5C&#233;");
}

TEST(ProfileRead, OnlyRegularFilesAreOpenedAndNeverBlock)
{
    TempDir dir;
    const std::string fifo = dir / "fifo.url";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(profile::GetString("InternetShortcut", "URL", "", fifo), "");
    dir.makeDir("folder.url");
    EXPECT_EQ(profile::GetString("InternetShortcut", "URL", "", dir / "folder.url"), "");
}

TEST(ProfileRead, ExaminesNoMoreThanItIsAllowed)
{
    TempDir dir;
    const std::string file = dir.writeFile("big.url", std::string(100, '\n') + "[s]\r\nk=v\r\n");
    EXPECT_EQ(profile::GetString("s", "k", "", file, 50), "");
    EXPECT_EQ(profile::GetString("s", "k", "", file, 1 << 20), "v");
}

TEST(ProfileWrite, EditsInPlaceAndKeepsOtherLines)
{
    const std::string text = "; top\r\n[other]\r\nk=1\r\n\r\n[items]\r\n  K = old  \r\nz=2\r\n\r\n[last]\n";
    EXPECT_EQ(profile::WithValue(text, "ITEMS", "k", "new"),
              "; top\r\n[other]\r\nk=1\r\n\r\n[items]\r\nk=new\r\nz=2\r\n\r\n[last]\n");
    EXPECT_EQ(profile::WithValue(text, "ITEMS", "added", "v"),
              "; top\r\n[other]\r\nk=1\r\n\r\n[items]\r\n  K = old  \r\nz=2\r\nadded=v\r\n\r\n[last]\n");
    EXPECT_EQ(profile::WithValue("[a]\r\nx=1", "b", "k", "v"), "[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
    EXPECT_EQ(profile::WithValue("", "ITEMS", "k", ""), "[ITEMS]\r\nk=\r\n");
    EXPECT_EQ(profile::WithValue("[ITEMS]", "ITEMS", "k", "v"), "[ITEMS]\r\nk=v\r\n");
}

TEST(ProfileWrite, ReplacesTheFileAndFailsWhenItCannot)
{
    TempDir dir;
    const std::string file = dir / "new.ini";
    EXPECT_TRUE(profile::WriteString("ITEMS", "a", "1", file));
    EXPECT_TRUE(profile::WriteString("ITEMS", "b", "2", file));
    EXPECT_EQ(ReadFile(file), "[ITEMS]\r\na=1\r\nb=2\r\n");
    EXPECT_FALSE(profile::WriteString("ITEMS", "a", "1", dir / "no/such/folder.ini"));
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(profile::WriteString("ITEMS", "a", "9", file));
    EXPECT_EQ(ReadFile(file), "[ITEMS]\r\na=1\r\nb=2\r\n");
}

} // namespace
