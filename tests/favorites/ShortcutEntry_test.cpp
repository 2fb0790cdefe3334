/*
 * Checks how a scanned entry becomes the title, URL, folder levels and path that the pages print,
 * and how folder paths turn into groups and headings. Most tests build a one-entry list from a
 * root, folders and a name, decode it and compare the fields; others scan real files in a
 * temporary directory or run a whole conversion and search the page. Decoding reads the shortcut
 * at the entry's path, so a test that expects a URL has to write the file first. FolderChanged
 * carries state from entry to entry in the path it is given, so its calls have to follow list
 * order.
 */
#include "favorites/ShortcutEntry.h"
#include "pages/DecodeEntry.h"
#include "pages/PageNames.h"
#include "pages/Conversion.h"
#include "support/ShiftJisText.h"
#include "platform/ShiftJis.h"
#include "support/ErrorPrinting.h"
#include "support/FileEvents.h"
#include "support/DescriptorLimit.h"
#include "support/Settings.h"
#include "support/TempDir.h"

#include "favorites/FavoritesTesting.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>

using pages::DecodeEntry;
using pages::FolderChanged;
using pages::FolderPath;
using pages::HeadingName;
using pages::TShortcutEntry;
using favorites_testing::Shortcut;
using testing_support::FileEvents;
using testing_support::TempDir;

namespace {

// The scan list of one file below `root` (its text and path), in its
// folders ("A/B"; "" for none), named `name`: its entry, text and path.
struct Entry {
    // Owns the scan entry that the conversion below hands out by reference. The list is shared, so
    // a copy of an Entry keeps it alive too.
    std::shared_ptr<favorites_testing::OrderedList> list;
    std::string text, fsPath;
    operator const pages::ScanEntry&() const { return list->At(0); }
};

// Builds text and path from the same parts: root "/Fav", folders " Sub" and name "x.url" give the
// text "/Fav/ Sub/ x.url" and the path "/Fav/ Sub/x.url". No file is created. The result can be
// passed straight to DecodeEntry, since a temporary lives until the end of the full expression.
Entry EntryOf(const std::string& root, const std::string& folders, const std::string& name)
{
    Entry e{std::make_shared<favorites_testing::OrderedList>(), {}, {}};
    const std::string folder = folders.empty() ? root : root + "/" + folders;
    e.text = folder + "/ " + name;
    e.fsPath = folder + "/" + name;
    favorites_testing::ListOf(*e.list, {e.text}, root);
    return e;
}

TEST(DecodeEntry, SplitsPathTitleAndFolders)
{
    // The title loses the first ".url" wherever it stands, so "x.urlbar.url" becomes "xbar.url",
    // and the match minds case, so "LINKS.URL" stays whole. A folder called "old.url" keeps its
    // name. In the last row 0x5C is the second byte of a Shift-JIS character and must not be taken
    // for a backslash that separates folders.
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
        const Entry scanned = EntryOf(R, c.folders, c.name);
        const TShortcutEntry entry = DecodeEntry(scanned);
        EXPECT_EQ(entry.fsPath, scanned.fsPath);
        EXPECT_EQ(entry.strTITLE, c.title);
        EXPECT_EQ(entry.folder.levels, c.levels);
        // The depth is the number of folders below the root, so a file of the root itself has 0.
        EXPECT_EQ(entry.nDEPTH, static_cast<int>(c.levels.size()));
        EXPECT_EQ(entry.fsPath, scanned.fsPath);
    }
}

TEST(DecodeEntry, OneEntryDecodedIntoAgainAndAgainEqualsEachDecodedAlone)
{
    const std::string R = "/home/u/Fav";
    // The order matters: three levels are followed by none, and a name of 300 letters by a short
    // one, so anything left over from the entry before would show in the comparison.
    const Entry entries[] = {
        EntryOf(R, "Tools/Web/Old", "deep.url"), EntryOf(R, "", "Top.url"),
        EntryOf(R, "A B/C", "y.url"),            EntryOf(R, "Links", std::string(300, 'n') + ".url"),
        EntryOf(R, "Tools/Web", "x.url"),
    };
    TShortcutEntry reused;
    for (const Entry& scanned : entries) {
        SCOPED_TRACE(scanned.text);
        DecodeEntry(scanned, reused);
        const TShortcutEntry alone = DecodeEntry(scanned);
        EXPECT_EQ(reused.strTITLE, alone.strTITLE);
        EXPECT_EQ(reused.strURL, alone.strURL);
        EXPECT_EQ(reused.nDEPTH, alone.nDEPTH);
        EXPECT_EQ(reused.folder, alone.folder);
        EXPECT_EQ(reused.fsPath, alone.fsPath);
    }
}

TEST(DecodeEntry, ABookmarksLinkIsTakenAsItStands)
{
    // No shortcut file is read for a bookmark: its URL and whole title are
    // given, in the pages' Shift-JIS.
    favorites_testing::OrderedList list;
    // The title holds both a "/" and a ".url", and neither may split or shorten it. The same é
    // goes two ways: into the title as a character reference, into the URL as its percent-encoded
    // UTF-8 bytes.
    list.tree().AddFolder({.name = "Tools"}).AddLink({.title = "a/b.url c \xC3\xA9", .url = "http://given/\xC3\xA9"});
    pages::ListOrder(list, list.order, false, false);
    const TShortcutEntry entry = DecodeEntry(list.At(0));
    EXPECT_EQ(entry.strURL, "http://given/%C3%A9");
    EXPECT_EQ(entry.strTITLE, "a/b.url c &#233;");
    EXPECT_EQ(entry.folder.levels, (std::vector<AnsiString>{"Tools"}));
    EXPECT_EQ(entry.fsPath, "");
}

TEST(DecodeEntry, SeparatorIsTheLastSlashSpace)
{
    // The text "/Fav/ Sub/ x.url" holds "/ " twice. Splitting at the first would make the folder "
    // Sub" part of the file name.
    const TShortcutEntry entry = DecodeEntry(EntryOf("/Fav", " Sub", "x.url"));
    EXPECT_EQ(entry.fsPath, "/Fav/ Sub/x.url");
    EXPECT_EQ(entry.strTITLE, "x");
    EXPECT_EQ(entry.folder.levels, (std::vector<AnsiString>{" Sub"}));
    // The level keeps its blank, which the path on disk needs; the heading drops it.
    EXPECT_EQ(HeadingName(entry.folder), "Sub");
}

TEST(DecodeEntry, RootWithATrailingSlashKeepsItsDoubledSlash)
{
    const AnsiString root = "/mnt/fav/";
    // EntryOf adds its own "/" after the root's. The path keeps both, and the empty part between
    // them does not count as a folder level.
    const TShortcutEntry own = DecodeEntry(EntryOf("/mnt/fav/", "", "a.url"));
    EXPECT_EQ(own.fsPath, "/mnt/fav//a.url");
    EXPECT_EQ(own.nDEPTH, 0);
    const TShortcutEntry sub =
        DecodeEntry(EntryOf("/mnt/fav/", "Tools", "x.url"));
    EXPECT_EQ(sub.fsPath, "/mnt/fav//Tools/x.url");
    EXPECT_EQ(sub.folder.levels, (std::vector<AnsiString>{"Tools"}));
}

TEST(DecodeEntry, TitleIsCutAt255BytesWithoutLeavingPartOfACharacter)
{
    // Two bytes each, so the limit of 255 falls inside the 128th character. The title ends after
    // 127 of them, at 254 bytes.
    const std::string a = "\x82\xA0"; // あ
    const std::string e = "&#233;";   // text that reads like a reference
    std::string hiragana, references;
    for (int i = 0; i < 150; ++i)
        hiragana += a;
    for (int i = 0; i < 50; ++i)
        references += e;
    // For the name "a" followed by references of 6 bytes each, 255 - 1 = 254 bytes leave room for
    // 42 whole ones (252 bytes) and the 2 bytes "&#". Escaping comes after the cut, so the
    // finished title is longer than 255 bytes.
    std::string hiraganaTitle, referenceTitle = "a";
    for (int i = 0; i < 127; ++i)
        hiraganaTitle += a;
    // Text, counted byte by byte and escaped after the cut: 42 of them and "&#".
    for (int i = 0; i < 42; ++i)
        referenceTitle += "&amp;#233;";
    referenceTitle += "&amp;#";
    const struct {
        std::string name, title;
    } cases[] = {
        {std::string(300, 'n') + ".url", std::string(255, 'n')},
        {std::string(250, 'n') + ".url", std::string(250, 'n')},
        {hiragana + ".url", hiraganaTitle},        // 254 bytes
        {"a" + references + ".url", referenceTitle}, // 255 bytes of text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const TShortcutEntry entry = DecodeEntry(EntryOf("/Fav", "", c.name));
        EXPECT_EQ(entry.strTITLE, c.title);
        // The cut is for the title alone. The path stays whole, as it has to name the file.
        EXPECT_EQ(entry.fsPath, "/Fav/" + c.name);
    }
}

TEST(DecodeEntry, TitleOfANameLongOnlyAfterConversionIsWhole)
{
    favorites_testing::ScopedCollation collation("C");
    TempDir dir;
    // On disk the name takes 60 * 2 + 4 = 124 bytes, well within what file systems allow. It has
    // to come from a real scan: given as text through EntryOf, each reference would count with its
    // 6 bytes, as in the test of the cut.
    std::string name;
    for (int i = 0; i < 60; ++i)
        name += "\xC3\xA9"; // é
    dir.writeFile(name + ".url", Shortcut("http://e/"));
    favorites_testing::OrderedList list;
    favorites_testing::ScanFolder(dir.path(), list);
    ASSERT_EQ(list.Count(), 1u);
    // The original counted one byte for each "é" (its "?"): 60 bytes, no
    // cut, however long the references make the page's text.
    const TShortcutEntry entry = DecodeEntry(list.At(0));
    // 60 references of 6 bytes make 360, and the last one, from byte 354 on, is still complete.
    EXPECT_EQ(entry.strTITLE.size(), 360u);
    EXPECT_EQ(entry.strTITLE.substr(354), "&#233;");
    EXPECT_EQ(entry.strURL, "http://e/");
}

TEST(DecodeEntry, UrlIsTheInternetShortcutsUrlKeyReadWhole)
{
    // 19 bytes of address and 1,981 of path make the 2,000 that the last line of the test
    // confirms.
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
        // Every case overwrites the same file, so the scan below finds exactly one entry.
        dir.writeFile("s.url", c.content);
        // This entry is built from text alone, so its URL is read from the file when it is
        // decoded. The scan further down is the other way to a URL, and both have to agree.
        const TShortcutEntry entry = DecodeEntry(EntryOf(dir.path(), "", "s.url"));
        EXPECT_EQ(entry.strURL, c.url);
        // The scan reads the same URL while it has the file open.
        favorites_testing::OrderedList list;
        favorites_testing::ScanFolder(dir.path(), list);
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(DecodeEntry(list.At(0)).strURL, c.url);
    }
    EXPECT_EQ(longUrl.size(), 2000u);
}

TEST(DecodeEntry, FileThatCannotBeReadGivesAnEmptyUrl)
{
    TempDir dir;
    // A folder can bear a shortcut's name; it must be passed over like a missing file.
    dir.makeDir("folder.url");
    for (const char* name : {"missing.url", "folder.url"}) {
        SCOPED_TRACE(name);
        Entry scanned = EntryOf(dir.path(), "", name);
        const TShortcutEntry entry = DecodeEntry(scanned);
        EXPECT_EQ(entry.strURL, "");
        // The title comes from the name, so it is there even when the file cannot be read.
        EXPECT_EQ(entry.strTITLE, std::string(name).substr(0, std::string(name).size() - 4));
        // Gone or no file: nothing that stops a run.
        EXPECT_EQ(entry.readError, errors::Error{});
    }
}

// A shortcut that cannot be opened for want of descriptors is a read failure
// that names the file; the next entry decoded into the same result has none.
TEST(DecodeEntry, ShortcutThatCannotBeOpenedForAnotherReasonIsAReadFailure)
{
    TempDir dir;
    const std::string file = dir.writeFile("s.url", Shortcut("http://s/"));
    const Entry scanned = EntryOf(dir.path(), "", "s.url");
    // No descriptor left.
    testing_support::DescriptorLimit none(0);
    ASSERT_TRUE(none.set());
    TShortcutEntry entry;
    DecodeEntry(scanned, entry);
    // Has to run before the limit is lifted, so that the direct read meets the same EMFILE as the
    // decoding.
    const errors::Expected<AnsiString> direct = favorites::ReadShortcutUrl(file);
    none.Lift();
    const errors::Error expected = errors::Fail(errors::Kind::ReadFailed, EMFILE, file);
    EXPECT_EQ(entry.readError, expected);
    EXPECT_EQ(entry.strURL, "");
    EXPECT_EQ(direct.error(), expected);

    // Decodes into the same object on purpose: the error of the failed read must be cleared and
    // the URL filled in.
    DecodeEntry(scanned, entry);
    EXPECT_EQ(entry.readError, errors::Error{});
    EXPECT_EQ(entry.strURL, "http://s/");
}

// Writes the byte order mark and then each code unit as two bytes: "U" (0x0055) becomes 55 00 in
// little-endian and 00 55 in big-endian order. A character outside the basic plane is two units, a
// surrogate pair, and each unit is swapped by itself.
std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// The link list page that a run makes of the Favorites folder "fav" of `dir`
// (layout 0, into "out").
std::string ConvertedListPage(const TempDir& dir)
{
    dir.makeDir("out");
    const pages::Request r = testing_support::DefaultRequest(0, dir / "out", dir / "fav");
    pages::ScanList list;
    pages::RunObserver observer;
    // Run returns an error that tests false when there is none. This is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_FALSE(pages::Run(r, list, observer));
    return testing_support::ReadFile(dir / "out/link.html");
}

// The usual file that Internet Explorer writes, around a given URL section.
std::string WindowsShortcut(const std::string& urlSection)
{
    // The URL section has to end with a line break, as "IDList=" follows it directly. Those keys
    // then belong to the last section given, for example [InternetShortcut.W]. BASEURL in
    // [DEFAULT] is there to be passed over.
    return "[DEFAULT]\r\nBASEURL=http://www.example.co.jp/\r\n" + urlSection
           + "IDList=\r\nHotKey=0\r\nIconFile=http://www.example.co.jp/favicon.ico\r\n"
             "IconIndex=1\r\nModified=20F06BA06D07BD014D\r\n"
             "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n";
}

// Shortcut files as Windows and other programs write them, and the URL that
// goes into the page for each.
TEST(ShortcutUrl, Variants)
{
    using testing_support::Sjis;
    // Greek letters are Shift-JIS characters; the emoji is not.
    const std::string greek = Sjis("http://example.gr/αβγ/") + "%F0%9F%98%80";
    const std::string japanese = Sjis("http://例え.jp/caf") + "%C3%A9";
    const struct {
        const char* what;
        std::string bytes;
        // Without a byte order mark the bytes count as UTF-8 if they are valid UTF-8, and as
        // Shift-JIS otherwise. An empty string here means that the shortcut has no URL, and the
        // page check below then expects no link.
        std::string url;
    } cases[] = {
        {"the usual Windows file",
         WindowsShortcut("[InternetShortcut]\r\nURL=http://www.example.co.jp/\r\n"),
         "http://www.example.co.jp/"},
        {"Shift-JIS URL", WindowsShortcut("[InternetShortcut]\r\nURL=" + Sjis("http://例.jp/表") + "\r\n"),
         Sjis("http://例.jp/表")},
        {"Unicode URL beside its ANSI twin",
         WindowsShortcut("[InternetShortcut]\r\nURL=http://example.gr/\?\?\?/\?\?\r\n"
                         "[InternetShortcut.A]\r\nURL=http://example.gr/\?\?\?/\?\?\r\n"
                         "[InternetShortcut.W]\r\nURL=http://example.gr/+A7EDsgOz-/+2D3eAA-\r\n"),
         greek},
        {"Unicode URL with Japanese",
         "[InternetShortcut]\r\nURL=" + Sjis("http://例え.jp/caf") + "?\r\n"
         "[InternetShortcut.W]\r\nURL=http://+T4swSA.jp/caf+AOk-\r\n",
         japanese},
        {"Unicode URL only", "[InternetShortcut.W]\r\nURL=http://example.gr/+A7EDsgOz-/+2D3eAA-\r\n",
         greek},
        {"Unicode URL equal to the ANSI one",
         "[InternetShortcut]\r\nURL=http://a/\r\n[InternetShortcut.W]\r\nURL=http://a/\r\n", "http://a/"},
        {"Unicode URL that is no UTF-7",
         "[InternetShortcut]\r\nURL=http://a/\r\n[InternetShortcut.W]\r\nURL=http://+\xFF\r\n", "http://a/"},
        {"Unicode URL with a NUL and a line break",
         "[InternetShortcut]\r\nURL=http://a/\r\n[InternetShortcut.W]\r\nURL=http://b/+AA0ACg-x+AAA-evil\r\n",
         "http://b/x"},
        {"Unicode URL that is only a NUL",
         "[InternetShortcut]\r\nURL=http://a/\r\n[InternetShortcut.W]\r\nURL=+AAA-\r\n", "http://a/"},
        {"empty Unicode URL", "[InternetShortcut]\r\nURL=http://a/\r\n[InternetShortcut.W]\r\nURL=\r\n",
         "http://a/"},
        {"UTF-8 without a byte order mark", "[InternetShortcut]\r\nURL=http://例え.jp/café\r\n", japanese},
        {"UTF-8 without a mark, emoji", "[InternetShortcut]\nURL=http://example.gr/αβγ/😀\n", greek},
        {"not UTF-8: Shift-JIS", "[InternetShortcut]\r\nURL=http://x/" + Sjis("表") + "\r\n",
         Sjis("http://x/表")},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://例え.jp/café\r\n", japanese},
        {"UTF-16 LE", Utf16(u"[InternetShortcut]\r\nURL=http://例え.jp/café\r\n", false), japanese},
        {"UTF-16 BE", Utf16(u"[InternetShortcut]\r\nURL=http://example.gr/αβγ/😀\r\n", true), greek},
        {"UTF-16 with a reference as text",
         Utf16(u"[InternetShortcut]\r\nURL=http://x/?q=&#233;\r\n", false), "http://x/?q=&#233;"},
        {"lone lead byte at the end", "[InternetShortcut]\r\nURL=http://x/\x82\r\nIconIndex=1\r\n",
         "http://x/"},
        {"NUL ends the URL", std::string("[InternetShortcut]\r\nURL=http://x/\0evil\r\n", 40),
         "http://x/"},
        {"Ctrl-Z after the URL", "[InternetShortcut]\r\nURL=http://x/\x1A", "http://x/"},
        // As Windows reads them: a bare key line hides the key after it; a
        // header without "]" is none; a name ends at the last "]".
        {"bare URL line first", "[InternetShortcut]\r\nURL\r\nURL=http://x/\r\n", ""},
        {"header without ]", "[InternetShortcut\r\nURL=http://x/\r\n", ""},
        {"header with two ]", "[InternetShortcut]x]\r\nURL=http://x/\r\n", ""},
        {"bare URL line after", "[InternetShortcut]\r\nURL=http://x/\r\nURL\r\n", "http://x/"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is read twice, from its bytes and through a file, and has to give the same URL
        // both ways.
        EXPECT_EQ(favorites::ShortcutUrl(c.bytes, false), c.url);
        dir.writeFile("s.url", c.bytes);
        EXPECT_EQ(DecodeEntry(EntryOf(dir.path(), "", "s.url")).strURL, c.url);
    }
    // And in the page, each as the link of its own shortcut.
    TempDir pages;
    char name[16];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Numbered names give every case its own link text, "v00", "v01" and so on, by which its
        // link is found in the one page made for all. With two digits the path takes 12 bytes with
        // its NUL.
        std::snprintf(name, sizeof name, "fav/v%02zu.url", i);
        pages.writeFile(name, cases[i].bytes);
    }
    const std::string page = ConvertedListPage(pages);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        std::snprintf(name, sizeof name, "v%02zu", i);
        // A shortcut without a URL gives no link.
        if (cases[i].url.empty())
            EXPECT_EQ(page.find(std::string(">") + name + "</A>"), std::string::npos);
        else
            // The URL is text in the page: "&#233;" in it shows as written.
            EXPECT_NE(page.find("<A HREF=\"" + pages::EscapeMarkup(cases[i].url) + "\" TARGET=\"_blank\">" + name
                                + "</A>"),
                      std::string::npos);
    }
}

TEST(ShortcutUrl, LimitNeverGivesACutUrl)
{
    constexpr std::size_t kLimit = 1 << 20;
    const std::string head = "[InternetShortcut]\r\n;" + std::string(kLimit - 40, 'x') + "\r\n";
    const std::string url = "http://example.com/straddles/the/limit";
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
        std::string url;
    } cases[] = {
        {"URL line across the limit", head + "URL=" + url + "\r\n", ""},
        {"URL line ends at the limit",
         head + "URL=" + url.substr(0, kLimit - head.size() - 6) + "\r\nIconIndex=1\r\n",
         url.substr(0, kLimit - head.size() - 6)},
        {"UTF-8 cut inside a character",
         "[InternetShortcut]\r\nURL=http://例.jp/\r\n;" + std::string(kLimit - 46, 'x') + "ééé\r\n",
         testing_support::Sjis("http://例.jp/")},
        {"UTF-16 URL across the limit", Utf16(u"[InternetShortcut]\r\n;" + std::u16string(kLimit / 2 - 30, u'x')
                                                + u"\r\nURL=http://example.com/straddles\r\n", false),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that fitted within the limit would pass without testing it.
        ASSERT_GT(c.bytes.size(), kLimit);
        dir.writeFile("big.url", c.bytes);
        EXPECT_EQ(DecodeEntry(EntryOf(dir.path(), "", "big.url")).strURL, c.url);
    }
}

TEST(ShortcutUrl, NothingButARegularFileIsEverOpened)
{
    ::alarm(30); // an open that blocks on the FIFO ends the test run
    TempDir dir;
    const std::string fifo = dir / "pipe.url";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The target is relative to the link's own directory, so this link leads to the FIFO beside
    // it.
    ASSERT_EQ(::symlink("pipe.url", (dir / "link.url").c_str()), 0);
    // Reading this device would go on without end, so the check of the file type has to come
    // first.
    ASSERT_EQ(::symlink("/dev/zero", (dir / "device.url").c_str()), 0);
    dir.makeDir("folder.url");
    // The kernel reports every open of the FIFO.
    FileEvents opens(fifo, IN_OPEN);
    for (const char* name : {"pipe.url", "link.url", "device.url", "folder.url", "gone.url"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DecodeEntry(EntryOf(dir.path(), "", name)).strURL, "");
    }
    // An empty URL alone would not prove this: a non-blocking open of the FIFO also succeeds and
    // reads nothing. The watch was set before the first decode, so it would have counted such an
    // open.
    EXPECT_EQ(opens.Count(), 0);
    ::alarm(0);
}

TEST(ShortcutUrl, LinkToAShortcutIsReadLikeTheFileItNames)
{
    // As through a junction on Windows: a link to a shortcut inside or
    // outside the tree gives its link; a link to a FIFO or a device gives
    // none and does not block.
    ::alarm(30);
    TempDir dir;
    dir.writeFile("fav/real.url", Shortcut("http://real/"));
    dir.writeFile("elsewhere/out.url", Shortcut("http://out/"));
    // The FIFO lies outside "fav", so the scan meets it through the link alone.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("real.url", (dir / "fav/inside.url").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "elsewhere/out.url").c_str(), (dir / "fav/outside.url").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "pipe").c_str(), (dir / "fav/pipe.url").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "fav/device.url").c_str()), 0);
    favorites_testing::OrderedList list(pages::ScanList::Order::AsAdded);
    ASSERT_FALSE(favorites_testing::ScanFolder(dir / "fav", list));
    // Keyed by title, so the comparison covers the whole set of links and does not depend on the
    // order in which the directory lists them.
    std::map<std::string, std::string> urls;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TShortcutEntry e = DecodeEntry(list.At(i));
        urls[e.strTITLE] = e.strURL;
        // A link to a FIFO or a device gives an empty URL but no read error, unlike a shortcut
        // that cannot be opened for want of descriptors.
        EXPECT_FALSE(e.readError) << e.strTITLE;
    }
    EXPECT_EQ(urls, (std::map<std::string, std::string>{
                        {"device", ""}, {"inside", "http://real/"}, {"outside", "http://out/"},
                        {"pipe", ""}, {"real", "http://real/"}}));
    ::alarm(0);
}

TEST(ShortcutUrl, PageLinksToTheUnicodeAddressPercentEncoded)
{
    TempDir dir;
    // The plain section has a question mark for each character it could not hold, so the right
    // link can come only from the UTF-7 one.
    dir.writeFile("fav/cafe.url", "[InternetShortcut]\r\nURL=http://example.com/caf\?/\?\r\n"
                                  "[InternetShortcut.W]\r\nURL=http://example.com/caf+AOk-/+2D3eAA-\r\n");
    // One URL with both kinds of character: é and the emoji are percent-encoded, while 表 becomes
    // its Shift-JIS bytes 95 5C.
    dir.writeFile("fav/utf8.url", "[InternetShortcut]\r\nURL=http://example.com/é/😀?q=表\r\n");
    dir.writeFile("fav/sjis.url", Shortcut(testing_support::Sjis("http://example.com/表?q=ソ")));
    const std::string page = ConvertedListPage(dir);
    EXPECT_NE(page.find("<A HREF=\"http://example.com/caf%C3%A9/%F0%9F%98%80\" TARGET=\"_blank\">cafe</A>"),
              std::string::npos);
    EXPECT_NE(page.find("<A HREF=\"http://example.com/%C3%A9/%F0%9F%98%80?q=\x95\x5C\""),
              std::string::npos);
    // An ordinary favorite keeps its Shift-JIS bytes.
    EXPECT_NE(page.find("<A HREF=\"http://example.com/\x95\x5C?q=\x83\x5C\""), std::string::npos);
}

// The folder paths of entries in list order, and whether each opens a group.
TEST(FolderChanged, AnswersWhetherTheFolderPathDiffersAndThenTakesIt)
{
    const std::string R = "/Fav";
    // The first step reports no change because an empty path is already that of the root, so the
    // root's own files open no group. "Links/Web" after "Links" does, although one lies inside the
    // other.
    const struct {
        const char* folders;
        bool changed;
    } steps[] = {
        {"", false}, {"", false}, {"Tools", true}, {"Tools", false},
        {"Tools/Web", true}, {"Links", true}, {"Links/Web", true},
    };
    // Carried through all the steps: each answer depends on the folder that the step before left
    // here.
    FolderPath previous;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.folders);
        const TShortcutEntry entry = DecodeEntry(EntryOf(R, step.folders, "a.url"));
        EXPECT_EQ(FolderChanged(entry, previous), step.changed);
        // The path is taken over as part of the call, so the caller must not update it as well.
        EXPECT_EQ(previous, entry.folder);
    }
    EXPECT_EQ(previous.levels, (std::vector<AnsiString>{"Links", "Web"}));
}

TEST(FolderChanged, FolderPathsThatDifferOpenTwoGroupsWhateverTheirHeadingNames)
{
    // The first row has one folder "A B" and then a folder B inside A. Both headings read "A B",
    // so comparing headings would join the two groups; the levels have to be compared.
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
        EXPECT_TRUE(FolderChanged(DecodeEntry(EntryOf(R, c.first, "x.url")), previous));
        EXPECT_EQ(HeadingName(previous), c.firstHeading);
        // Going back to the root is a change as well, even though the new heading is empty.
        EXPECT_TRUE(FolderChanged(DecodeEntry(EntryOf(R, c.second, "y.url")), previous));
        EXPECT_EQ(HeadingName(previous), c.secondHeading);
    }
}

TEST(HeadingName, JoinsTheLevelsWithSpacesAndTrimsTheEnds)
{
    // Only the ends of the joined name are trimmed. "Tools " and " Web" keep their own blanks
    // around the one that joins them, which makes three in the middle.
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
