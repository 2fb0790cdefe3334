#include "platform/ProfileFile.h"
#include "platform/ShiftJis.h"
#include "support/ErrorPrinting.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using testing_support::ReadFile;
using testing_support::Sjis;
using testing_support::TempDir;

namespace {

// A text as the bytes of a UTF-16 file with its byte order mark.
std::string Utf16Le(std::u16string_view text)
{
    std::string out = "\xFF\xFE";
    for (const char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

std::string Utf16Be(std::u16string_view text)
{
    std::string out = "\xFE\xFF";
    for (const char16_t c : text) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

// What the reader finds in a file's bytes.
std::optional<AnsiString> Read(std::string_view bytes, std::string_view section,
                               std::string_view key)
{
    const AnsiString text = profile::Decode(bytes, profile::DetectEncoding(bytes, nullptr),
                                            sjis::FromUtf16);
    return profile::Lookup(text, section, key);
}

using namespace std::string_literals;

// The reader, case by case. Where a case is unusual, it reads as the Windows
// profile functions read it: "conformance" marks the cases that Wine's
// conformance tests (run on Windows) settle, "windows" those that tests of
// the functions on Windows settle, "decision" our own choices.
TEST(ProfileRead, CaseTable)
{
    const std::string wineFile = "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\n"
                                 "name4=a\r\n[section2]\r\n";
    std::string wineFileCr = wineFile;
    for (std::size_t at; (at = wineFileCr.find("\r\n")) != std::string::npos;)
        wineFileCr.erase(at + 1, 1);
    const std::string noSections =
        "\r\nkey=val_no_section\r\n[]\r\nkey=val_e_section\r\n[s]\r\n=val_no_key\r\n[t]\r\n"s + '\0';

    const struct {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        // conformance: the basic file, with CR LF and with CR alone
        {"plain key", wineFile, "section1", "name1", "val1"},
        {"key in another case", wineFile, "section1", "NaMe1", "val1"},
        {"quotes removed", wineFile, "section1", "name2", "val2"},
        {"one character", wineFile, "section1", "name4", "a"},
        {"line without = gives the default", wineFile, "section1", "name3", std::nullopt},
        {"missing key", wineFile, "section1", "notakey", std::nullopt},
        {"section without keys", wineFile, "section2", "DoesntExist", std::nullopt},
        {"missing section", wineFile, "notasection", "name1", std::nullopt},
        {"CR alone ends lines", wineFileCr, "section1", "name1", "val1"},
        {"CR alone, quotes", wineFileCr, "section1", "name2", "val2"},
        {"CR alone, bare line", wineFileCr, "section1", "name3", std::nullopt},
        {"the key after a bare line", wineFile, "section1", "name4", "a"},
        // conformance: names that are empty, keys before every section
        {"section without a name", noSections, "", "key", "val_e_section"},
        {"key without a name", noSections, "s", "", "val_no_key"},
        {"blanks inside the brackets", "[ section1 ]\r\nk=v\r\n", "section1", "k", "v"},
        // conformance: a section name ends at the last "]" of its line; a line
        // that starts with "[" but holds no "]" is no header
        {"two ]: the name ends at the last", "[InternetShortcut]x]\r\nURL=http://x/\r\n",
         "InternetShortcut]x", "URL", "http://x/"},
        {"two ]: the first is no end", "[InternetShortcut]x]\r\nURL=http://x/\r\n",
         "InternetShortcut", "URL", std::nullopt},
        {"two ]: the whole is the name", "[a]b]\r\nk=v\r\n", "a]b", "k", "v"},
        {"header without ]", "[InternetShortcut\r\nURL=http://x/\r\n", "InternetShortcut", "URL",
         std::nullopt},
        {"header without ]: the keys stay in the section before",
         "[s]\r\n[t\r\nk=v\r\n", "s", "k", "v"},
        {"text after ] is ignored", "[s]k=v\r\n", "s", "k", std::nullopt},
        {"[ inside a name", "[[sec]\r\nk=v\r\n", "[sec", "k", "v"},
        {"] as second byte of a character", "[\x83\x5D]\r\nk=v\r\n", "\x83\x5D", "k", "v"},
        // conformance: a line without "=" is the key, without a value: it
        // gives the default and hides the line of the key after it
        {"bare key line first", "[InternetShortcut]\r\nURL\r\nURL=http://x/\r\n", "InternetShortcut",
         "URL", std::nullopt},
        {"bare key line with blanks", "[s]\r\n  k \t\r\nk=v\r\n", "s", "k", std::nullopt},
        {"bare key line after the key", "[s]\r\nk=v\r\nk\r\n", "s", "k", "v"},
        {"bare comment line", "[s]\r\n;k\r\nk=v\r\n", "s", "k", "v"},
        // decision (as the C strings of the Windows functions): a NUL ends a
        // value, a key name and a section name
        {"NUL ends a value", "[InternetShortcut]\r\nURL=http://x/\0evil\r\n"s, "InternetShortcut",
         "URL", "http://x/"},
        {"NUL ends a key name", "[s]\r\nUR\0L=v\r\n"s, "s", "UR", "v"},
        {"key name cut at NUL", "[s]\r\nUR\0L=v\r\n"s, "s", "URL", std::nullopt},
        {"NUL ends a section name", "[s\0t]\r\nk=v\r\n"s, "s", "k", "v"},
        {"quotes inside the cut value", "[s]\r\nk=\"q\"\0x\r\n"s, "s", "k", "q"},
        // Ctrl-Z (DOS end of file) is a blank
        {"Ctrl-Z after a value", "[s]\r\nk=http://x/\x1A\r\n", "s", "k", "http://x/"},
        {"Ctrl-Z ends the file", "[s]\r\nk=v\r\n\x1A", "s", "k", "v"},
        {"Ctrl-Z before a header", "\x1A[s]\r\nk=v\r\n", "s", "k", "v"},
        // decision: a lead byte that lost its second byte is dropped; the line
        // break after it stays a line break
        {"lone lead byte at the end", "[s]\r\nk=abc\x82\r\nn=1\r\n", "s", "k", "abc"},
        {"line after a lone lead byte", "[s]\r\nk=abc\x82\r\nn=1\r\n", "s", "n", "1"},
        {"whole character kept", "[s]\r\nk=\x82\xA0\x82\r\n", "s", "k", "\x82\xA0"},
        {"second byte like a lead byte", "[s]\r\nk=\x82\x82\r\n", "s", "k", "\x82\x82"},
        {"lone lead byte in quotes", "[s]\r\nk=\"ab\x82\"\r\n", "s", "k", "ab"},
        // quotes: one matching pair, blanks inside kept
        {"single quotes", "[s]\r\nk= ' a b ' \r\n", "s", "k", " a b "},
        {"quotes that do not match", "[s]\r\nk=\"a'\r\n", "s", "k", "\"a'"},
        {"a lone quote", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        {"comment", "[s]\r\n;k=v\r\n", "s", ";k", std::nullopt},
        {"first of two sections", "[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n", "s", "j", std::nullopt},
        {"first of two keys", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(profile::Lookup(c.text, c.section, c.key), c.value);
    }
}

// UTF-16 in either byte order and UTF-8, each by its byte order mark. (Wine
// reads UTF-16 BE like this; Windows itself gives the defaults for it, and
// reads a UTF-8 mark as part of the first line.)
TEST(ProfileRead, UnicodeFilesByTheirByteOrderMark)
{
    const std::u16string text = u"[s]\r\nk=表é\r\n";
    const std::string expected = "\x95\x5C&#233;";
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"UTF-16 LE", Utf16Le(text)},
        {"UTF-16 BE", Utf16Be(text)},
        {"UTF-8", "\xEF\xBB\xBF[s]\r\nk=表é\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(Read(f.bytes, "s", "k"), expected);
    }
    // A file that is only its mark, and one with a last odd byte.
    EXPECT_EQ(Read("\xFF\xFE", "s", "k"), std::nullopt);
    EXPECT_EQ(Read(Utf16Le(u"[s]\r\nk=v") + "x", "s", "k"), "v");
    // UTF-8 without a mark is no Unicode for the settings file.
    EXPECT_EQ(Read("[s]\r\nk=\xC3\xA9\r\n", "s", "k"), "\xC3\xA9");
}

TEST(ProfileRead, DefaultLosesTrailingSpacesWhenMissing)
{
    TempDir dir;
    EXPECT_EQ(profile::GetString("s", "k", "def  ", dir / "none.ini"), "def");
    const std::string file = dir.writeFile("a.ini", "[s]\r\nother=1\r\n");
    EXPECT_EQ(profile::GetString("s", "k", "x ", file), "x");
    EXPECT_EQ(profile::GetString("t", "k", "y", file), "y");
    EXPECT_EQ(profile::GetString("s", "other", "y", file), "1");
}

TEST(ProfileRead, ValuesAreReadWhole)
{
    TempDir dir;
    const std::string longValue(5000, 'v');
    const std::string file = dir.writeFile("a.ini", "[s]\r\nk=" + longValue + "\r\n");
    EXPECT_EQ(profile::GetString("s", "k", "", file), longValue);
}

TEST(ProfileRead, SettingsFileIsReadFromUnicodeAndThroughALink)
{
    TempDir dir;
    const std::string be = dir.writeFile("be.ini", Utf16Be(u"[s]\r\nk=表\r\n"));
    EXPECT_EQ(profile::GetString("s", "k", "", be), "\x95\x5C");
    ASSERT_EQ(::symlink("be.ini", (dir / "link.ini").c_str()), 0);
    EXPECT_EQ(profile::GetString("s", "k", "", dir / "link.ini"), "\x95\x5C");
}

TEST(ProfileRead, OnlyRegularFilesAreReadAndNothingBlocks)
{
    ::alarm(30); // an open that blocks on the FIFO ends the test run
    TempDir dir;
    const std::string fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(profile::GetString("s", "k", "d", fifo), "d");
    EXPECT_FALSE(profile::ReadFile(fifo, 100, profile::Links::Followed));
    dir.makeDir("folder.ini");
    EXPECT_EQ(profile::GetString("s", "k", "d", dir / "folder.ini"), "d");
    // A link is read only when links are followed.
    dir.writeFile("file.url", "[s]\r\nk=v\r\n");
    ASSERT_EQ(::symlink("file.url", (dir / "link.url").c_str()), 0);
    EXPECT_TRUE(profile::ReadFile(dir / "link.url", 100, profile::Links::Followed));
    EXPECT_FALSE(profile::ReadFile(dir / "link.url", 100, profile::Links::NotFollowed));
    EXPECT_TRUE(profile::ReadFile(dir / "file.url", 100, profile::Links::NotFollowed));
    ::alarm(0);
}

// A file that a listing called regular may have been swapped by the time it
// is read: the open does not wait and what it finds is asked before reading.
TEST(ProfileRead, AFileSwappedAfterTheListingIsNotRead)
{
    ::alarm(30); // an open that blocks on the FIFO ends the test run
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.url").c_str(), 0644), 0);
    dir.makeDir("folder.url");
    dir.writeFile("file.url", "[s]\r\nk=v\r\n");
    ASSERT_EQ(::symlink("file.url", (dir / "link.url").c_str()), 0);
    const struct {
        const char* name;
        bool read;
        int error;
    } cases[] = {
        {"fifo.url", false, 0},
        {"folder.url", false, 0},
        {"link.url", false, ELOOP},
        {"gone.url", false, ENOENT},
        {"file.url", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = profile::ReadRegularFile(dir / c.name, 100, profile::Links::NotFollowed);
        EXPECT_EQ(file.has_value(), c.read);
        // What the system refused and what is no regular file name the file.
        EXPECT_EQ(file.error(), c.error  ? errors::Fail(errors::Kind::ReadFailed, c.error, dir / c.name)
                                : c.read ? errors::Error{}
                                         : errors::Fail(errors::Kind::NotARegularFile, 0, dir / c.name));
    }
    ::alarm(0);
}

TEST(ProfileRead, ALimitReadsNoMoreAndSaysSo)
{
    TempDir dir;
    const std::string file = dir.writeFile("big.url", "[s]\r\nk=value\r\n");
    const struct {
        std::size_t limit;
        std::string bytes;
        bool cut;
        std::string complete;
    } cases[] = {
        {100, "[s]\r\nk=value\r\n", false, "[s]\r\nk=value\r\n"},
        {14, "[s]\r\nk=value\r\n", false, "[s]\r\nk=value\r\n"},
        {13, "[s]\r\nk=value\r", true, "[s]\r\nk=value\r"},
        {10, "[s]\r\nk=val", true, "[s]\r\n"},
        {2, "[s", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto read = profile::ReadFile(file, c.limit, profile::Links::NotFollowed);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->bytes, c.bytes);
        EXPECT_EQ(read->cut, c.cut);
        EXPECT_EQ(profile::CompleteLines(read->bytes), c.complete);
    }
}

// The writer: the whole file after one write, and what the reader then finds.
TEST(ProfileWrite, CaseTable)
{
    const std::u16string unicodeText = u"[ITEMS]\r\nSTYLE=&#233;\r\nk=é\r\nz=表\r\n";
    const struct {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        std::string value;
        std::string after;
    } cases[] = {
        // conformance: what a write makes of no file and of a growing file
        {"new file, empty value", "", "App", "key", "", "[App]\r\nkey=\r\n"},
        {"new section at the end", "[App1]\r\nkey1=string1\r\nkey2=string2\r\n[App2]\r\nkey4=string4\r\n",
         "App3", "key5", "string5",
         "[App1]\r\nkey1=string1\r\nkey2=string2\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n"},
        {"new key at the end of its section", "[App1]\r\nkey1=string1\r\n[App2]\r\nkey4=string4\r\n",
         "App1", "key2", "string2",
         "[App1]\r\nkey1=string1\r\nkey2=string2\r\n[App2]\r\nkey4=string4\r\n"},
        {"NULs before the first section kept", "Data \0 before \0 first \0 section"s, "section1",
         "key1", "string1",
         "Data \0 before \0 first \0 section\r\n[section1]\r\nkey1=string1\r\n"s},
        // a key replaced where it stands, every other line byte for byte
        {"replaced where it stands", "; top\n[other]\r\nk=1\r\n\r\n[items]\r\n  K = old  \r\nz=2\r\n\r\n[last]\n",
         "ITEMS", "k", "new", "; top\n[other]\r\nk=1\r\n\r\n[items]\r\nk=new\r\nz=2\r\n\r\n[last]\n"},
        {"added after the last line that is not blank",
         "[items]\r\nz=2\r\n\r\n[last]\n", "ITEMS", "added", "v",
         "[items]\r\nz=2\r\nadded=v\r\n\r\n[last]\n"},
        {"last line without a line break", "[a]\r\nx=1", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
        {"section without a line break", "[ITEMS]", "ITEMS", "k", "v", "[ITEMS]\r\nk=v\r\n"},
        // where the reader finds the value next time
        {"bare key line", "[ITEMS]\r\nFORMAT\r\nSAVEDIR=x\r\n", "ITEMS", "FORMAT", "1",
         "[ITEMS]\r\nFORMAT=1\r\nSAVEDIR=x\r\n"},
        {"header without ]", "[ITEMS\r\nFORMAT=0\r\n", "ITEMS", "FORMAT", "1",
         "[ITEMS\r\nFORMAT=0\r\n[ITEMS]\r\nFORMAT=1\r\n"},
        {"header with two ]", "[ITEMS]]\r\nFORMAT=0\r\n", "ITEMS", "FORMAT", "1",
         "[ITEMS]]\r\nFORMAT=0\r\n[ITEMS]\r\nFORMAT=1\r\n"},
        {"value with Ctrl-Z", "[ITEMS]\r\nFORMAT=0\x1A\r\n", "ITEMS", "FORMAT", "1",
         "[ITEMS]\r\nFORMAT=1\r\n"},
        {"Ctrl-Z at the end stays at the end", "[ITEMS]\r\nA=1\r\n\x1A", "ITEMS", "B", "2",
         "[ITEMS]\r\nA=1\r\nB=2\r\n\x1A"},
        {"key cut at NUL is another key", "[ITEMS]\r\nFORMAT\0x=0\r\n"s, "ITEMS", "FORMATx", "1",
         "[ITEMS]\r\nFORMAT\0x=0\r\nFORMATx=1\r\n"s},
        // Unicode files: only the line written is converted
        {"UTF-16 LE", Utf16Le(unicodeText), "ITEMS", "k", "&#233;\x95\x5C",
         Utf16Le(u"[ITEMS]\r\nSTYLE=&#233;\r\nk=é表\r\nz=表\r\n")},
        {"UTF-16 BE", Utf16Be(unicodeText), "ITEMS", "z", "x",
         Utf16Be(u"[ITEMS]\r\nSTYLE=&#233;\r\nk=é\r\nz=x\r\n")},
        {"UTF-16, new key", Utf16Le(u"[ITEMS]\r\nSTYLE=&#233;"), "ITEMS", "k", "&#233;",
         Utf16Le(u"[ITEMS]\r\nSTYLE=&#233;\r\nk=é\r\n")},
        {"UTF-16, new section", Utf16Le(u"; é"), "ITEMS", "k", "v",
         Utf16Le(u"; é\r\n[ITEMS]\r\nk=v\r\n")},
        {"UTF-16, only the mark", "\xFF\xFE", "ITEMS", "k", "v", Utf16Le(u"[ITEMS]\r\nk=v\r\n")},
        {"UTF-8", "\xEF\xBB\xBF[ITEMS]\r\nSTYLE=&#233;\r\nk=é\r\n", "ITEMS", "k", "\x95\x5C&#233;",
         "\xEF\xBB\xBF[ITEMS]\r\nSTYLE=&#233;\r\nk=表é\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string after = profile::WithValue(c.before, c.section, c.key, c.value);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(Read(after, c.section, c.key), c.value);
    }
}

TEST(ProfileWrite, ReplacesTheFileAndFailsWhenItCannot)
{
    TempDir dir;
    const std::string file = dir / "new.ini";
    EXPECT_EQ(profile::WriteString("ITEMS", "a", "1", file), errors::Error{});
    EXPECT_EQ(profile::WriteStrings("ITEMS", {{"b", "2"}, {"a", "3"}}, file), errors::Error{});
    EXPECT_EQ(ReadFile(file), "[ITEMS]\r\na=3\r\nb=2\r\n");
    dir.makeDir("folder.ini");
    // A read-only settings file stays as it is (for root too).
    ::chmod(file.c_str(), 0444);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir / "no/such/folder.ini", ENOENT},
        {dir / "folder.ini", EISDIR},
        {file, EACCES},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::WriteString("ITEMS", "a", "9", c.path),
                  errors::Fail(errors::Kind::CreateFailed, c.error, c.path));
    EXPECT_EQ(ReadFile(file), "[ITEMS]\r\na=3\r\nb=2\r\n");
}

TEST(ProfileWrite, UnicodeSettingsFileKeepsItsOtherLines)
{
    TempDir dir;
    const std::string before = Utf16Le(u"[ITEMS]\r\nSTYLE=<B>&#233;</B>\r\nFORMAT=0\r\n");
    const std::string file = dir.writeFile("zelk.ini", before);
    EXPECT_EQ(profile::WriteString("ITEMS", "FORMAT", "2", file), errors::Error{});
    EXPECT_EQ(ReadFile(file), Utf16Le(u"[ITEMS]\r\nSTYLE=<B>&#233;</B>\r\nFORMAT=2\r\n"));
    EXPECT_EQ(profile::GetString("ITEMS", "STYLE", "", file), "<B>&#233;</B>");
    EXPECT_EQ(profile::GetString("ITEMS", "FORMAT", "", file), "2");
}

} // namespace
