#include "favorites/ShortcutEntry.h"
#include "platform/ShiftJis.h"
#include "support/TempDir.h"

#include "favorites/FavoritesTesting.h"

#include <gtest/gtest.h>

using favorites::DecodeEntry;
using favorites::FolderChanged;
using favorites::FolderPath;
using favorites::HeadingName;
using favorites::ScanEntry;
using favorites::TShortcutEntry;
using favorites_testing::Shortcut;
using testing_support::TempDir;

namespace {

// The scan list entry of a file below `root`: its folders, "/ ", its name.
ScanEntry EntryOf(const std::string& root, const std::string& folders, const std::string& name)
{
    const std::string folder = folders.empty() ? root : root + "/" + folders;
    return ScanEntry{folder + "/ " + name, folder + "/" + name};
}

TEST(DecodeEntry, SplitsPathTitleAndFolders)
{
    const struct {
        const char* folders;
        const char* name;
        const char* title;
        std::vector<AnsiString> levels;
    } cases[] = {
        {"", "Google.url", "Google", {}},
        {"Tools/Web", "x.url", "x", {"Tools", "Web"}},
        {"", "a.url.url", "a.url", {}},
        {"", "x.urlbar.url", "xbar.url", {}},
        {"", "LINKS.URL", "LINKS.URL", {}},
        {"", "memo.txt", "memo.txt", {}},
        {"old.url", "a.url", "a", {"old.url"}},
        {" Sub", "x.url", "x", {" Sub"}},
        {"A B/C", "y.url", "y", {"A B", "C"}},
        {"\x83\x5C\x83\x74\x83\x67", "\x95\x5C.url", "\x95\x5C", {"\x83\x5C\x83\x74\x83\x67"}},
    };
    const std::string R = "/home/u/Fav";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScanEntry scanned = EntryOf(R, c.folders, c.name);
        const TShortcutEntry entry = DecodeEntry(scanned, R.size());
        EXPECT_EQ(entry.strPATH, scanned.fsPath);
        EXPECT_EQ(entry.strTITLE, c.title);
        EXPECT_EQ(entry.folder.levels, c.levels);
        EXPECT_EQ(entry.nDEPTH, static_cast<int>(c.levels.size()));
        EXPECT_EQ(entry.fsPath, scanned.fsPath);
    }
}

TEST(DecodeEntry, OneEntryDecodedIntoAgainAndAgainEqualsEachDecodedAlone)
{
    const std::string R = "/home/u/Fav";
    const ScanEntry entries[] = {
        EntryOf(R, "Tools/Web/Old", "deep.url"), EntryOf(R, "", "Top.url"),
        EntryOf(R, "A B/C", "y.url"),            EntryOf(R, "Links", std::string(300, 'n') + ".url"),
        EntryOf(R, "Tools/Web", "x.url"),
    };
    TShortcutEntry reused;
    for (const ScanEntry& scanned : entries) {
        SCOPED_TRACE(scanned.text);
        DecodeEntry(scanned, R.size(), reused);
        const TShortcutEntry alone = DecodeEntry(scanned, R.size());
        EXPECT_EQ(reused.strPATH, alone.strPATH);
        EXPECT_EQ(reused.strTITLE, alone.strTITLE);
        EXPECT_EQ(reused.strURL, alone.strURL);
        EXPECT_EQ(reused.nDEPTH, alone.nDEPTH);
        EXPECT_EQ(reused.folder, alone.folder);
        EXPECT_EQ(reused.fsPath, alone.fsPath);
    }
}

TEST(DecodeEntry, UrlThatTheScanReadIsTaken)
{
    // The scan read the file already; the entry's file is not read again.
    ScanEntry scanned = EntryOf("/nonexistent/Fav", "Tools", "a.url");
    scanned.url = "http://read-by-the-scan/";
    EXPECT_EQ(DecodeEntry(scanned, 16).strURL, "http://read-by-the-scan/");
    scanned.url = "";
    EXPECT_EQ(DecodeEntry(scanned, 16).strURL, "");
    scanned.url.reset();
    EXPECT_EQ(DecodeEntry(scanned, 16).strURL, "");
}

TEST(DecodeEntry, SeparatorIsTheLastSlashSpace)
{
    const TShortcutEntry entry = DecodeEntry(ScanEntry{"/Fav/ Sub/ x.url", "/Fav/ Sub/x.url"}, 4);
    EXPECT_EQ(entry.strPATH, "/Fav/ Sub/x.url");
    EXPECT_EQ(entry.strTITLE, "x");
    EXPECT_EQ(entry.folder.levels, (std::vector<AnsiString>{" Sub"}));
    EXPECT_EQ(HeadingName(entry.folder), "Sub");
}

TEST(DecodeEntry, RootWithATrailingSlashKeepsItsDoubledSlash)
{
    const AnsiString root = "/mnt/fav/";
    const TShortcutEntry own = DecodeEntry(ScanEntry{"/mnt/fav// a.url", "/mnt/fav//a.url"}, root.size());
    EXPECT_EQ(own.strPATH, "/mnt/fav//a.url");
    EXPECT_EQ(own.nDEPTH, 0);
    const TShortcutEntry sub =
        DecodeEntry(ScanEntry{"/mnt/fav//Tools/ x.url", "/mnt/fav//Tools/x.url"}, root.size());
    EXPECT_EQ(sub.strPATH, "/mnt/fav//Tools/x.url");
    EXPECT_EQ(sub.folder.levels, (std::vector<AnsiString>{"Tools"}));
}

TEST(DecodeEntry, TitleIsCutAt255BytesWithoutLeavingPartOfACharacter)
{
    const std::string a = "\x82\xA0"; // あ
    const std::string e = "&#233;";   // é, outside Shift-JIS
    std::string hiragana, references;
    for (int i = 0; i < 150; ++i)
        hiragana += a;
    for (int i = 0; i < 50; ++i)
        references += e;
    std::string hiraganaTitle, referenceTitle = "a";
    for (int i = 0; i < 127; ++i)
        hiraganaTitle += a;
    for (int i = 0; i < 42; ++i)
        referenceTitle += e;
    const struct {
        std::string name, title;
    } cases[] = {
        {std::string(300, 'n') + ".url", std::string(255, 'n')},
        {std::string(250, 'n') + ".url", std::string(250, 'n')},
        {hiragana + ".url", hiraganaTitle},        // 254 bytes
        {"a" + references + ".url", referenceTitle}, // 253 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const TShortcutEntry entry = DecodeEntry(EntryOf("/Fav", "", c.name), 4);
        EXPECT_EQ(entry.strTITLE, c.title);
        EXPECT_EQ(entry.strPATH, "/Fav/" + c.name);
    }
}

TEST(DecodeEntry, TitleOfANameLongOnlyAfterConversionIsCutToo)
{
    favorites_testing::ScopedCollation collation("C");
    TempDir dir;
    std::string name;
    for (int i = 0; i < 60; ++i)
        name += "\xC3\xA9"; // é
    dir.writeFile(name + ".url", Shortcut("http://e/"));
    favorites::ScanList list;
    favorites::ScanFolder(dir.path(), list);
    ASSERT_EQ(list.Count(), 1u);
    const TShortcutEntry entry = DecodeEntry(list.At(0), dir.path().size());
    EXPECT_EQ(entry.strTITLE.size(), 252u);
    EXPECT_EQ(entry.strTITLE.substr(246), "&#233;");
    EXPECT_EQ(entry.strURL, "http://e/");
}

TEST(DecodeEntry, UrlIsTheInternetShortcutsUrlKeyReadWhole)
{
    const std::string longUrl = "http://example.com/" + std::string(1981, 'p');
    const struct {
        const char* what;
        std::string content;
        std::string url;
    } cases[] = {
        {"30 bytes", Shortcut("http://example.com/thirty-byte"), "http://example.com/thirty-byte"},
        {"2,000 bytes", Shortcut(longUrl), longUrl},
        {"empty value", "[InternetShortcut]\r\nURL=\r\n", ""},
        {"no such key", "[InternetShortcut]\r\nIconIndex=0\r\n", ""},
        {"other section", "[DEFAULT]\r\nURL=http://base/\r\n", ""},
        {"no shortcut", "just a memo\r\n", ""},
        {"after another section", "[DEFAULT]\r\nBASEURL=http://b/\r\n[InternetShortcut]\r\nURL=http://u/\r\n",
         "http://u/"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.writeFile("s.url", c.content);
        const TShortcutEntry entry = DecodeEntry(EntryOf(dir.path(), "", "s.url"), dir.path().size());
        EXPECT_EQ(entry.strURL, c.url);
        // The scan reads the same URL while it has the file open.
        favorites::ScanList list;
        favorites::ScanFolder(dir.path(), list);
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(DecodeEntry(list.At(0), dir.path().size()).strURL, c.url);
    }
    EXPECT_EQ(longUrl.size(), 2000u);
}

TEST(DecodeEntry, FileThatCannotBeReadGivesAnEmptyUrl)
{
    TempDir dir;
    dir.makeDir("folder.url");
    for (const char* name : {"missing.url", "folder.url"}) {
        SCOPED_TRACE(name);
        ScanEntry scanned = EntryOf(dir.path(), "", name);
        const TShortcutEntry entry = DecodeEntry(scanned, dir.path().size());
        EXPECT_EQ(entry.strURL, "");
        EXPECT_EQ(entry.strTITLE, std::string(name).substr(0, std::string(name).size() - 4));
    }
}

// The folder paths of entries in list order, and whether each opens a group.
TEST(FolderChanged, AnswersWhetherTheFolderPathDiffersAndThenTakesIt)
{
    const std::string R = "/Fav";
    const struct {
        const char* folders;
        bool changed;
    } steps[] = {
        {"", false}, {"", false}, {"Tools", true}, {"Tools", false},
        {"Tools/Web", true}, {"Links", true}, {"Links/Web", true},
    };
    FolderPath previous;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.folders);
        const TShortcutEntry entry = DecodeEntry(EntryOf(R, step.folders, "a.url"), R.size());
        EXPECT_EQ(FolderChanged(entry, previous), step.changed);
        EXPECT_EQ(previous, entry.folder);
    }
    EXPECT_EQ(previous.levels, (std::vector<AnsiString>{"Links", "Web"}));
}

TEST(FolderChanged, FolderPathsThatDifferOpenTwoGroupsWhateverTheirHeadingNames)
{
    const struct {
        const char* first;
        const char* second;
        const char* firstHeading;
        const char* secondHeading;
    } cases[] = {
        {"A B", "A/B", "A B", "A B"},
        // Back at the Favorites folder after a folder whose name begins with a space.
        {" Sub", "", "Sub", ""},
    };
    const std::string R = "/Fav";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        FolderPath previous;
        EXPECT_TRUE(FolderChanged(DecodeEntry(EntryOf(R, c.first, "x.url"), R.size()), previous));
        EXPECT_EQ(HeadingName(previous), c.firstHeading);
        EXPECT_TRUE(FolderChanged(DecodeEntry(EntryOf(R, c.second, "y.url"), R.size()), previous));
        EXPECT_EQ(HeadingName(previous), c.secondHeading);
    }
}

TEST(HeadingName, JoinsTheLevelsWithSpacesAndTrimsTheEnds)
{
    const struct {
        std::vector<AnsiString> levels;
        const char* name;
    } cases[] = {
        {{}, ""},
        {{"Tools", "Web"}, "Tools Web"},
        {{" Sub"}, "Sub"},
        {{"A B"}, "A B"},
        {{"Tools ", " Web"}, "Tools   Web"},
        {{"\x81\x40Wide"}, "\x81\x40Wide"}, // the ideographic space is no blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeadingName(FolderPath{c.levels}), c.name);
    }
}

} // namespace
