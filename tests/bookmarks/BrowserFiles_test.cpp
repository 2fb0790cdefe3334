// Reading the files the browsers themselves keep: Firefox's places.sqlite
// (without disturbing a running Firefox), its backups, Chromium's Bookmarks
// in either language, a profile folder; and what is damaged.
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/FirefoxBackup.h"
#include "bookmarks/IconStore.h"

#include "bookmarks/BookmarkTesting.h"
#include "support/BrowserFiles.h"
#include "support/Environment.h"
#include "support/ErrorPrinting.h"
#include "support/Sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace {

using bookmarks_testing::Lines;
using bookmarks_testing::TreeLines;
using bookmarks_testing::TreePages;
using testing_support::BrowserFile;
using testing_support::Exec;
using testing_support::ScopedEnv;
using testing_support::TempDir;

bookmarks::Folder Read(const std::string& path)
{
    bookmarks::Folder tree;
    const errors::Error error = bookmarks::ReadFile(path, tree);
    EXPECT_EQ(error, errors::Error{}) << path;
    return tree;
}

const bookmarks::Folder* FolderNamed(const bookmarks::Folder& in, std::string_view name)
{
    for (const auto& folder : in.folders())
        if (folder->name() == name)
            return folder.get();
    return nullptr;
}

// A file of the profile Firefox made from our export (data/firefox-profile,
// see its README).
std::string ProfileFile(std::string_view name)
{
    return BrowserFile("firefox-profile/" + std::string(name));
}

std::vector<std::string> Has(const std::vector<std::string>& lines, const std::vector<std::string>& wanted)
{
    std::vector<std::string> missing;
    for (const std::string& line : wanted)
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            missing.push_back(line);
    return missing;
}

TEST(BrowserFiles, FirefoxPlacesAndItsExportGiveTheSamePages)
{
    const bookmarks::Folder places = Read(BrowserFile("firefox/places.sqlite"));
    const bookmarks::Folder exported = Read(BrowserFile("firefox/bookmarks.html"));
    EXPECT_EQ(Lines(places), Lines(exported));
    for (const int layout : {0, 1, 2}) {
        const bookmarks_testing::Pages fromPlaces = TreePages(places, layout);
        ASSERT_EQ(fromPlaces.kind, errors::Kind::None);
        EXPECT_TRUE(fromPlaces == TreePages(exported, layout)) << "layout " << layout;
    }
}

TEST(BrowserFiles, FirefoxRootsAsFirefoxExportsThem)
{
    const bookmarks::Folder tree = Read(BrowserFile("firefox/places.sqlite"));
    // Every link under its heading with its whole title; the menu's own
    // links at the top; the mobile bookmarks and the tags left out; the
    // query a link like any other, as Firefox's export keeps it.
    const std::vector<std::string> lines = Lines(tree);
    EXPECT_EQ(Has(lines, {"|メニュー直下 Menu top|https://example.jp/menu?a=1&b=2",
                          "Mozilla Firefox|Get Help|https://support.mozilla.org/products/firefox",
                          "日本語フォルダ|한국어 제목|https://ko.example/?q=%ED%95%9C%EA%B5%AD",
                          "日本語フォルダ|https://example.jp/no-title|https://example.jp/no-title",
                          "日本語フォルダ/A／B フォルダ|In slash folder|https://example.jp/slash",
                          "日本語フォルダ/重複|first dup folder link|https://example.jp/d1",
                          "日本語フォルダ/重複|second dup folder link|https://example.jp/d2",
                          "Bookmarks Toolbar|ツールバーのリンク|https://example.jp/toolbar",
                          "Bookmarks Toolbar/ツールバーフォルダ|nested toolbar link|https://example.jp/toolbar/nested",
                          "Other Bookmarks|その他のブックマーク link|https://example.jp/other",
                          "日本語フォルダ|Smart query|place:sort=8&maxResults=10"}),
              std::vector<std::string>{});
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("モバイル link"), std::string::npos);
    // Every link of the database below the menu, the toolbar and the other
    // bookmarks, each with its whole title, under its folder.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(("file:" + BrowserFile("firefox/places.sqlite") + "?immutable=1").c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
              SQLITE_OK);
    sqlite3_stmt* links = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "WITH RECURSIVE below(id) AS (SELECT id FROM moz_bookmarks WHERE guid IN"
                                 " ('menu________', 'toolbar_____', 'unfiled_____')"
                                 " UNION ALL SELECT b.id FROM moz_bookmarks b JOIN below ON b.parent = below.id)"
                                 " SELECT b.title, p.url FROM moz_bookmarks b JOIN below ON b.id = below.id"
                                 " JOIN moz_places p ON p.id = b.fk WHERE b.type = 1",
                                 -1, &links, nullptr),
              SQLITE_OK);
    std::vector<std::string> texts; // each link's title and URL as the tree keeps them for the export
    std::vector<const bookmarks::Folder*> folders{&tree};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        for (const bookmarks::Link& link : folders[i]->links())
            texts.push_back(link.title + "|" + link.url);
        for (const auto& sub : folders[i]->folders())
            folders.push_back(sub.get());
    }
    std::size_t count = 0;
    while (sqlite3_step(links) == SQLITE_ROW) {
        ++count;
        const char* title = reinterpret_cast<const char*>(sqlite3_column_text(links, 0));
        const std::string url = reinterpret_cast<const char*>(sqlite3_column_text(links, 1));
        const std::string whole = std::string(title ? title : "") + "|" + url;
        EXPECT_NE(std::find(texts.begin(), texts.end(), whole), texts.end()) << whole;
    }
    sqlite3_finalize(links);
    sqlite3_close(db);
    EXPECT_EQ(count, 32u);
    EXPECT_EQ(tree.LinkCount(), count);

    // The roots with their roles and dates; the separator of the menu kept.
    const bookmarks::Folder* toolbar = FolderNamed(tree, "Bookmarks Toolbar");
    const bookmarks::Folder* other = FolderNamed(tree, "Other Bookmarks");
    ASSERT_TRUE(toolbar && other);
    EXPECT_EQ(toolbar->role(), bookmarks::Role::Toolbar);
    EXPECT_EQ(other->role(), bookmarks::Role::Unfiled);
    EXPECT_EQ(toolbar->added(), bookmarks::Time(1797500230));
    EXPECT_EQ(toolbar->modified(), bookmarks::Time(1797500237));
    EXPECT_EQ(FolderNamed(tree, "Mobile Bookmarks"), nullptr);
    EXPECT_EQ(tree.folders().size(), 4u); // Mozilla Firefox, 日本語フォルダ, toolbar, other
    ASSERT_GE(tree.items().size(), 3u);
    EXPECT_EQ(tree.items()[2].kind, bookmarks::Folder::Item::Kind::Separator);
    ASSERT_FALSE(tree.links().empty());
    EXPECT_EQ(tree.links()[0].added, bookmarks::Time(1797500236));
}

TEST(BrowserFiles, FirefoxBackupsCompressedOrNotGiveTheSameTree)
{
    const bookmarks::Folder compressed = Read(BrowserFile("firefox/bookmarks-backup.jsonlz4"));
    const bookmarks::Folder plain = Read(BrowserFile("firefox/bookmarks-backup.json"));
    EXPECT_EQ(Lines(compressed), Lines(plain));
    EXPECT_EQ(Has(Lines(plain), {"Mozilla Firefox|About Us|https://www.mozilla.org/about/",
                                 "Bookmarks Toolbar|バックアップ|https://example.jp/backup"}),
              std::vector<std::string>{})
        << ::testing::PrintToString(Lines(plain));
    const bookmarks::Folder* toolbar = FolderNamed(plain, "Bookmarks Toolbar");
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->role(), bookmarks::Role::Toolbar);
    for (const int layout : {0, 1})
        EXPECT_TRUE(TreePages(compressed, layout) == TreePages(plain, layout));
}

TEST(BrowserFiles, ChromiumRootsByTheNamesChromiumShowsInTheUsersLanguage)
{
    const struct {
        const char* file;
        std::vector<std::pair<const char*, const char*>> env;
        const char* bar;
    } cases[] = {
        {"chromium/Bookmarks", {{"LC_ALL", "C.UTF-8"}}, "Bookmarks bar"},
        {"chromium/Bookmarks", {{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "en_US.UTF-8"}},
         "Bookmarks bar"},
        {"chromium/Bookmarks-ja", {{"LC_ALL", "ja_JP.UTF-8"}}, "ブックマーク バー"},
        {"chromium/Bookmarks-ja", {{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "ja_JP.UTF-8"}},
         "ブックマーク バー"},
        {"chromium/Bookmarks-ja", {{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "C"}},
         "ブックマーク バー"},
        // The file's own name of a root does not decide: Chromium shows its own.
        {"chromium/Bookmarks-ja", {{"LC_ALL", "C"}}, "Bookmarks bar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.bar);
        ScopedEnv env;
        for (const auto& [name, value] : c.env)
            env.Set(name, value ? std::optional<std::string>(value) : std::nullopt);
        const bookmarks::Folder tree = Read(BrowserFile(c.file));
        // The bar a first-level folder, the other bookmarks' contents at the
        // top (the empty mobile bookmarks no folder).
        ASSERT_EQ(tree.folders().size(), 3u);
        EXPECT_EQ(tree.folders()[0]->name(), c.bar);
        EXPECT_EQ(tree.folders()[0]->role(), bookmarks::Role::Toolbar);
        EXPECT_EQ(tree.folders()[1]->name(), "その他フォルダ");
        EXPECT_EQ(tree.folders()[2]->name(), "日本語フォルダ");
        // Every link of the file is there.
        const std::string json = testing_support::ReadFile(BrowserFile(c.file));
        std::size_t urls = 0;
        for (std::size_t at = json.find("\"type\": \"url\""); at != std::string::npos;
             at = json.find("\"type\": \"url\"", at + 1))
            ++urls;
        EXPECT_EQ(tree.LinkCount(), urls);
        const std::vector<std::string> lines = Lines(tree);
        EXPECT_EQ(Has(lines, {std::string(c.bar) + "|バー直下 Bar top|https://example.jp/bar?a=1&b=2"}),
                  std::vector<std::string>{})
            << ::testing::PrintToString(lines);
        // Dates: microseconds since 1601.
        ASSERT_FALSE(tree.folders()[0]->links().empty());
        EXPECT_GT(tree.folders()[0]->links()[0].added.value_or(0), 1797000000);
        EXPECT_GT(tree.folders()[0]->modified().value_or(0), 1797000000);
    }
}

TEST(BrowserFiles, MobileBookmarksOfChromiumAreAFolderWhenTheyHoldAny)
{
    const ScopedEnv english("LC_ALL", "C.UTF-8");
    const std::string json = R"({"roots": {
        "bookmark_bar": {"type": "folder", "children": [], "date_added": "13345000000000000"},
        "other": {"type": "folder", "children": [{"type": "url", "name": "o", "url": "uo",
                  "date_added": "13345000000000000"}]},
        "synced": {"type": "folder", "children": [{"type": "url", "name": "m", "url": "um"}]}}})";
    bookmarks::Folder tree;
    ASSERT_FALSE(bookmarks::Parse(json, tree));
    EXPECT_EQ(Lines(tree), (std::vector<std::string>{"|o|uo", "Mobile bookmarks|m|um"}));
    ASSERT_EQ(tree.folders().size(), 2u);
    EXPECT_EQ(tree.folders()[1]->role(), bookmarks::Role::Mobile);
    // 13345000000000000 µs since 1601 is 1700526400 s since 1970.
    EXPECT_EQ(tree.links()[0].added, bookmarks::Time(1700526400));
}

// A profile folder stands for its bookmark file.
TEST(BrowserFiles, AProfileFolderIsReadAsItsBookmarkFile)
{
    TempDir home;
    const std::string firefox = testing_support::MakeFirefoxProfile(home, "ff", "abc.default-release");
    const std::string chromium = testing_support::MakeChromiumProfile(home, "cr", "Default");
    EXPECT_EQ(Lines(Read(firefox)), Lines(Read(BrowserFile("firefox/places.sqlite"))));
    EXPECT_EQ(Lines(Read(chromium + "/")), Lines(Read(BrowserFile("chromium/Bookmarks"))));
}

// --- places.sqlite while Firefox runs -----------------------------------------

struct Stamp {
    std::string bytes;
    struct timespec mtime {};
    bool exists = false;
    bool operator==(const Stamp& o) const
    {
        return bytes == o.bytes && exists == o.exists && mtime.tv_sec == o.mtime.tv_sec
               && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Stamp StampOf(const std::string& path)
{
    Stamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        stamp.exists = true;
        stamp.mtime = st.st_mtim;
        stamp.bytes = testing_support::ReadFile(path);
    }
    return stamp;
}

std::vector<std::string> PrivateCopies(const std::string& temporary)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temporary))
        if (entry.path().filename().string().rfind("zelk-places-", 0) == 0)
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Firefox holds its database open, with bookmarks in its log and, while it
// writes, a lock: the read sees them all and changes nothing, neither the
// database nor its log nor its shared memory.
TEST(BrowserFiles, PlacesAreReadWithoutDisturbingARunningFirefox)
{
    const struct {
        const char* what;
        const char* journal; // the mode the database is put in
        const char* lock;    // what the other connection holds while zelk reads
    } cases[] = {
        {"a bookmark only in the log", "WAL", nullptr},
        {"the write lock held, a bookmark only in the log", "WAL", "BEGIN EXCLUSIVE"},
        {"a reserved lock held", "WAL", "BEGIN IMMEDIATE"},
        {"a rollback journal and an exclusive lock", "DELETE", "EXCLUSIVE"},
    };
    // The private copies go into a temporary folder of this test's own, so
    // that tests reading other databases at the same time are not counted.
    TempDir temporary;
    testing_support::ScopedEnv tmpdir("TMPDIR", temporary.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir.writeFile("places.sqlite",
                                               testing_support::ReadFile(BrowserFile("firefox/places.sqlite")));
        sqlite3* firefox = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &firefox), SQLITE_OK);
        Exec(firefox, (std::string("PRAGMA journal_mode=") + c.journal).c_str());
        Exec(firefox, "PRAGMA wal_autocheckpoint=0");
        Exec(firefox, "INSERT INTO moz_places (id, url, guid) VALUES (900, 'https://example.jp/wal', 'walplace0001')");
        Exec(firefox, "INSERT INTO moz_bookmarks (type, fk, parent, position, title, dateAdded, lastModified, guid)"
                      " VALUES (1, 900, 3, 2, 'ログの中のリンク', 1797600000000000, 1797600000000000, 'walbookmark1')");
        bool exclusive = false;
        if (c.lock && std::string(c.lock) == "EXCLUSIVE") {
            // An exclusive lock in the rollback-journal mode: no other
            // connection may even read the database now.
            Exec(firefox, "PRAGMA locking_mode=EXCLUSIVE");
            Exec(firefox, "BEGIN EXCLUSIVE");
            Exec(firefox, "UPDATE moz_bookmarks SET title = title WHERE id = 1");
            exclusive = true;
        } else if (c.lock) {
            Exec(firefox, c.lock);
        }
        if (std::string(c.journal) == "WAL") {
            ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);
        }
        const Stamp database = StampOf(file), wal = StampOf(file + "-wal"), shm = StampOf(file + "-shm"),
                    journal = StampOf(file + "-journal");

        const bookmarks::Folder tree = Read(file);
        const std::vector<std::string> lines = Lines(tree);
        EXPECT_EQ(Has(lines, {"Bookmarks Toolbar|ログの中のリンク|https://example.jp/wal"}), std::vector<std::string>{})
            << ::testing::PrintToString(lines);
        EXPECT_TRUE(StampOf(file) == database);
        EXPECT_TRUE(StampOf(file + "-wal") == wal);
        EXPECT_TRUE(StampOf(file + "-shm") == shm);
        EXPECT_TRUE(StampOf(file + "-journal") == journal);
        if (exclusive || c.lock)
            Exec(firefox, "ROLLBACK");
        sqlite3_close(firefox);
    }
    // Each private copy is gone again.
    EXPECT_EQ(PrivateCopies(temporary.path()), std::vector<std::string>{});

    // No temporary folder to copy into: the read says so, naming the folder.
    const std::string missing = temporary / "missing";
    testing_support::ScopedEnv gone("TMPDIR", missing);
    bookmarks::Folder tree;
    const errors::Error read = bookmarks::ReadFile(BrowserFile("firefox/places.sqlite"), tree);
    EXPECT_EQ(read.kind, errors::Kind::SourceUnreadable);
    EXPECT_EQ(read.path, missing);
}

// --- damaged files ------------------------------------------------------------

std::string MozLz4(std::string_view block, std::uint32_t size)
{
    std::string bytes(bookmarks::kMozLz4Magic);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(size >> (8 * i) & 0xFF);
    return bytes + std::string(block);
}

TEST(BrowserFiles, DamagedFilesAreToldClearly)
{
    const std::string places = testing_support::ReadFile(BrowserFile("firefox/places.sqlite"));
    const std::string backup = testing_support::ReadFile(BrowserFile("firefox/bookmarks-backup.jsonlz4"));
    ASSERT_GT(places.size(), 100000u);
    // An SQLite database of another program.
    TempDir dir;
    const std::string other = dir / "other.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        Exec(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes (text) VALUES ('x')");
        sqlite3_close(db);
    }
    std::string block = backup.substr(12);
    std::string scrambled = block;
    for (std::size_t i = 0; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<char>(~scrambled[i]);
    const std::uint32_t size = static_cast<std::uint32_t>(
        testing_support::ReadFile(BrowserFile("firefox/bookmarks-backup.json")).size());
    const struct {
        const char* what;
        std::string bytes;
        errors::Kind kind;
        const char* detail; // a part of what is said
    } cases[] = {
        {"a database cut in half", places.substr(0, places.size() / 2), errors::Kind::Damaged, "SQLite"},
        {"a database cut after its first page", places.substr(0, 40000), errors::Kind::Damaged, "SQLite"},
        {"a database's header alone", places.substr(0, 100), errors::Kind::Damaged, "SQLite"},
        {"another program's database", testing_support::ReadFile(other), errors::Kind::NotBookmarks, "no such table"},
        {"a size that lies (4 GiB)", MozLz4(block, 0xFFFFFFFFu), errors::Kind::Damaged, "more than a backup may be (256 MiB)"},
        // Within what the block could give, but past the limit: the limit is named.
        {"a size past the limit (300 MiB)", MozLz4(std::string(1300000, 'x'), 300u << 20), errors::Kind::Damaged,
         "more than a backup may be (256 MiB)"},
        {"a size the block cannot give", MozLz4(block, static_cast<std::uint32_t>(block.size() * 256)),
         errors::Kind::Damaged, "more than the compressed data can hold"},
        {"a size larger than the block gives", MozLz4(block, size + 1), errors::Kind::Damaged, "shorter"},
        {"a size smaller than the block gives", MozLz4(block, size - 1), errors::Kind::Damaged, "mozLz40"},
        {"a bad LZ4 block", MozLz4(scrambled, size), errors::Kind::Damaged, "mozLz40"},
        {"a block cut short", MozLz4(block.substr(0, block.size() / 2), size), errors::Kind::Damaged, "mozLz40"},
        {"the header cut short", std::string(bookmarks::kMozLz4Magic) + "\x10", errors::Kind::Damaged, "header"},
        {"an empty block", MozLz4("", 0), errors::Kind::Damaged, "mozLz40"},
        {"compressed text that is no JSON", MozLz4("\x50hello", 5), errors::Kind::NotBookmarks, ""},
        {"JSON of neither browser", "{\"guid\": \"x\", \"children\": []}", errors::Kind::NotBookmarks, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bookmarks::Folder tree;
        const errors::Error parsed = bookmarks::Parse(c.bytes, tree);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_NE(parsed.detail.find(c.detail), std::string::npos) << parsed.detail;
        // Through a file: the error names it.
        const std::string file = dir.writeFile("damaged", c.bytes);
        const errors::Error read = bookmarks::ReadFile(file, tree);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.path, file);
    }
}

// --- what Firefox keeps beside titles and addresses ------------------------

// Lines and an export without the icons' addresses: Firefox keeps the icons
// in favicons.sqlite, beside places.sqlite, which is not read.
std::vector<std::string> WithoutIcons(std::vector<std::string> lines)
{
    for (std::string& line : lines)
        if (const std::size_t icon = line.find(" icon="); icon != std::string::npos && line.find("+ tags=") != std::string::npos)
            line.erase(icon + 6, line.find(" charset=") - icon - 6);
    std::erase_if(lines, [](const std::string& line) {
        return line.find("+ tags=") != std::string::npos && line.ends_with("+ tags= keyword= icon= charset=");
    });
    return lines;
}

std::string WithoutIconAttributes(std::string text)
{
    for (const std::string attribute : {" ICON_URI=\"", " ICON=\""})
        for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at))
            text.erase(at, text.find('"', at + attribute.size()) + 1 - at);
    return text;
}

std::string ExportOf(const bookmarks::Folder& tree)
{
    std::size_t links = 0;
    return bookmarks::ExportText(tree, links);
}

// The real profile with tags, a keyword and a page's character set given to
// one link, and a control character in a title, as Firefox keeps them in
// places.sqlite and as its own export writes them.
struct FirefoxWithDetails {
    TempDir dir;
    std::string places = dir.writeFile("places.sqlite", testing_support::ReadFile(BrowserFile("firefox/places.sqlite")));
    std::string exported;

    FirefoxWithDetails()
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(places.c_str(), &db), SQLITE_OK);
        // Place 5 is the menu's "メニュー直下 Menu top"; bookmark 28 "Same URL A".
        Exec(db, "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid, dateAdded, lastModified)"
                 " VALUES (900, 2, 4, 0, 'news', 'tagnews_____', 0, 0), (901, 2, 4, 1, '日本', 'tagnihon____', 0, 0);"
                 "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid, dateAdded, lastModified)"
                 " VALUES (902, 1, 5, 900, 0, NULL, 'tagged1_____', 0, 0), (903, 1, 5, 901, 0, NULL, 'tagged2_____', 0, 0);"
                 "INSERT INTO moz_keywords (keyword, place_id) VALUES ('menu', 5);"
                 "INSERT INTO moz_anno_attributes (id, name) VALUES (90, 'URIProperties/characterSet');"
                 "INSERT INTO moz_annos (place_id, anno_attribute_id, content) VALUES (5, 90, 'Shift_JIS');"
                 "UPDATE moz_bookmarks SET title = 'ctrl' || char(1) || 'x' WHERE id = 28;");
        sqlite3_close(db);
        std::string html = testing_support::ReadFile(BrowserFile("firefox/bookmarks.html"));
        const std::string menuTop = "LAST_MODIFIED=\"1797500236\">\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC";
        const std::size_t at = html.find(menuTop);
        EXPECT_NE(at, std::string::npos);
        html.insert(at + std::string_view("LAST_MODIFIED=\"1797500236\"").size(),
                    " SHORTCUTURL=\"menu\" LAST_CHARSET=\"Shift_JIS\" TAGS=\"news,\xE6\x97\xA5\xE6\x9C\xAC\"");
        const std::size_t same = html.find(">Same URL A</A>");
        EXPECT_NE(same, std::string::npos);
        html.replace(same, 15, ">ctrl\x01x</A>");
        exported = dir.writeFile("bookmarks.html", html);
    }
};

TEST(BrowserFiles, FirefoxsDatabaseBackupAndOwnExportGiveTheSameTreeAndTheSameExport)
{
    FirefoxWithDetails firefox;
    const bookmarks::Folder places = Read(firefox.places);
    const bookmarks::Folder exported = Read(firefox.exported);
    const std::vector<std::string> lines = TreeLines(places);
    EXPECT_EQ(lines, WithoutIcons(TreeLines(exported)));
    // The tags, keyword and character set of the link, the control character
    // kept, the query a link.
    EXPECT_EQ(Has(lines, {"\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE7\x9B\xB4\xE4\xB8\x8B Menu top"
                          " <https://example.jp/menu?a=1&b=2> 1797500236/1797500236",
                          "+ tags=news,\xE6\x97\xA5\xE6\x9C\xAC keyword=menu icon= charset=Shift_JIS",
                          "  ctrl\x01x <https://example.jp/same> 1797500237/1797500237",
                          "  Smart query <place:sort=8&maxResults=10> 1797500237/1797500237"}),
              std::vector<std::string>{})
        << ::testing::PrintToString(lines);
    // Both export to the same file, written as Firefox writes these.
    const std::string text = ExportOf(places);
    EXPECT_EQ(text, WithoutIconAttributes(ExportOf(exported)));
    EXPECT_NE(text.find(" SHORTCUTURL=\"menu\" LAST_CHARSET=\"Shift_JIS\" TAGS=\"news,\xE6\x97\xA5\xE6\x9C\xAC\">"),
              std::string::npos);
    EXPECT_NE(text.find("<DT><A HREF=\"place:sort=8&amp;maxResults=10\""), std::string::npos);
    EXPECT_NE(text.find(">ctrl\x01x</A>"), std::string::npos);
    // The export reads back as the same tree, what Firefox keeps included.
    EXPECT_EQ(TreeLines(bookmarks_testing::Parsed(text)), lines);
    const std::string again = ExportOf(exported);
    EXPECT_EQ(TreeLines(bookmarks_testing::Parsed(again)), TreeLines(exported));
    EXPECT_NE(again.find(" ICON_URI=\"fake-favicon-uri:https://www.mozilla.org/about/\""), std::string::npos);

    // One profile's database, its backup and its export, all three written
    // by Firefox itself: the same tree and the same export. The database
    // keeps the icons apart, in the icon store; the backup names them, the
    // export names them and holds their data.
    const bookmarks::Folder database = Read(ProfileFile("places.sqlite"));
    const bookmarks::Folder backup = Read(ProfileFile("bookmarkbackups/bookmarks.jsonlz4"));
    const bookmarks::Folder itsExport = Read(ProfileFile("bookmarks.html"));
    const std::vector<std::string> three = TreeLines(backup);
    EXPECT_EQ(three, TreeLines(itsExport));
    EXPECT_EQ(TreeLines(database), WithoutIcons(three));
    EXPECT_EQ(Has(three, {"+ tags=news,\xE6\x97\xA5\xE6\x9C\xAC keyword=menu icon= charset=Shift_JIS",
                          "  ctrl\x01x <https://example.jp/same> 1797500237/1797500237",
                          "  Smart query <place:sort=8&maxResults=10> 1797500237/1797500237",
                          "  + tags=toolbar keyword= icon=https://example.jp/toolbar/icon.png charset="}),
              std::vector<std::string>{})
        << ::testing::PrintToString(three);
    const std::string fromDatabase = ExportOf(database);
    EXPECT_EQ(fromDatabase, WithoutIconAttributes(ExportOf(backup)));
    EXPECT_EQ(fromDatabase, WithoutIconAttributes(ExportOf(itsExport)));
}

TEST(BrowserFiles, FirefoxsBackupsGiveTagsKeywordsIconsAndCharsets)
{
    // The real backup: the icons' addresses of Firefox's own bookmarks.
    const std::vector<std::string> real = TreeLines(Read(BrowserFile("firefox/bookmarks-backup.jsonlz4")));
    EXPECT_NE(std::find(real.begin(), real.end(),
                        "  + tags= keyword= icon=fake-favicon-uri:https://www.mozilla.org/about/ charset="),
              real.end())
        << ::testing::PrintToString(real);
    // A backup with the rest, under the names Firefox gives them, read as
    // the database and Firefox's export of the same link are read.
    TempDir dir;
    const std::string backup = dir.writeFile(
        "bookmarks-2026-12-17.json",
        "{\"guid\": \"root________\", \"type\": \"text/x-moz-place-container\", \"root\": \"placesRoot\","
        " \"children\": [{\"guid\": \"menu________\", \"title\": \"menu\", \"type\": \"text/x-moz-place-container\","
        " \"root\": \"bookmarksMenuFolder\", \"children\": ["
        "{\"type\": \"text/x-moz-place\", \"title\": \"ctrl\\u0001x\", \"uri\": \"https://example.jp/menu?a=1&b=2\","
        " \"dateAdded\": 1797500236000000, \"lastModified\": 1797500236000000, \"tags\": \"news,\xE6\x97\xA5\xE6\x9C\xAC\","
        " \"keyword\": \"menu\", \"charset\": \"Shift_JIS\", \"iconUri\": \"https://example.jp/favicon.ico\"},"
        "{\"type\": \"text/x-moz-place\", \"title\": \"Smart query\", \"uri\": \"place:sort=8&maxResults=10\"}]}]}");
    EXPECT_EQ(TreeLines(Read(backup)),
              (std::vector<std::string>{
                  "ctrl\x01x <https://example.jp/menu?a=1&b=2> 1797500236/1797500236",
                  "+ tags=news,\xE6\x97\xA5\xE6\x9C\xAC keyword=menu icon=https://example.jp/favicon.ico charset=Shift_JIS",
                  "Smart query <place:sort=8&maxResults=10> -/-",
              }));
}

// --- a profile that Firefox made from our export ---------------------------
// (data/firefox-profile, see its README: Firefox imported zelk-convert's
// export at its first start, opened pages of a local server, wrote its
// backup and, quitting, its own export.)

// `from` as Firefox keeps a tree it imports, by its own import's rules,
// which treat its own exports alike: no descriptions (Firefox keeps none),
// a link's title without the blanks at its ends, the icons in the icon store
// rather than with the bookmark, and the toolbar's and the other bookmarks'
// folders dated by the import rather than by the file.
bookmarks::Folder AsFirefoxKeepsIt(const bookmarks::Folder& from)
{
    const bool root = from.role() == bookmarks::Role::Toolbar || from.role() == bookmarks::Role::Unfiled;
    bookmarks::Folder to({.name = from.name(), .role = from.role(), .added = root ? bookmarks::Time{} : from.added(),
                          .modified = from.modified()});
    for (const bookmarks::Folder::Item& item : from.items()) {
        if (item.kind == bookmarks::Folder::Item::Kind::Separator) {
            to.AddSeparator();
        } else if (item.kind == bookmarks::Folder::Item::Kind::Link) {
            const bookmarks::Link& l = from.links()[item.index];
            to.AddLink({.title = linktree::TrimBlanks(l.title), .url = l.url, .added = l.added,
                        .modified = l.modified, .tags = l.tags(), .keyword = l.keyword(), .charset = l.charset()});
        } else {
            to.AddFolder(AsFirefoxKeepsIt(*from.folders()[item.index]));
        }
    }
    return to;
}

TEST(BrowserFiles, FirefoxImportsOurExportKeepingWhatItKeepsOfItsOwn)
{
    const bookmarks::Folder ours = Read(ProfileFile("zelk-export.html"));
    const bookmarks::Folder imported = Read(ProfileFile("places.sqlite"));
    // Firefox's database, read back, is the tree our export was made of,
    // but for what Firefox's import drops or changes of any file.
    const std::vector<std::string> lines = TreeLines(AsFirefoxKeepsIt(imported));
    EXPECT_EQ(lines, TreeLines(AsFirefoxKeepsIt(ours)));
    // What it keeps: titles as text, addresses, folders (the empty one
    // too), separators, tags, keywords, character sets, queries, the control
    // character, the roots in their places.
    EXPECT_EQ(Has(TreeLines(imported),
                  {"\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE7\x9B\xB4\xE4\xB8\x8B Menu top"
                   " <https://example.jp/menu?a=1&b=2> 1797500236/1797500236",
                   "+ tags=news,\xE6\x97\xA5\xE6\x9C\xAC keyword=menu icon= charset=Shift_JIS", "----",
                   "  \xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\xA9\xE6\xB0\x97 <\xE4\xBA\x88\xE5\xA0\xB1> & \"\xE6\xB3\xA8"
                   "\xE6\x84\x8F\" '\xE5\xBC\x95\xE7\x94\xA8' <https://tenki.jp/forecast/3/16/?q=%E6%9D%B1%E4%BA%AC&x=%3Cy%3E>"
                   " 1797500236/1797500236",
                   "  ctrl\x01x <https://example.jp/same> 1797500237/1797500237",
                   "  Smart query <place:sort=8&maxResults=10> 1797500237/1797500237",
                   "  [\xE7\xA9\xBA\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80] 1797500237/1797500237",
                   "    in tag folder <https://example.jp/tagfolder> 1797500237/1797500237",
                   "    + tags= keyword=tf icon= charset=",
                   "  + tags=toolbar keyword= icon= charset="}),
              std::vector<std::string>{})
        << ::testing::PrintToString(TreeLines(imported));
    const bookmarks::Folder* toolbar = FolderNamed(imported, "Bookmarks Toolbar");
    const bookmarks::Folder* other = FolderNamed(imported, "Other Bookmarks");
    ASSERT_TRUE(toolbar && other);
    EXPECT_EQ(toolbar->role(), bookmarks::Role::Toolbar);
    EXPECT_EQ(other->role(), bookmarks::Role::Unfiled);
    // What the import changed, as it changes its own export's: the
    // descriptions, the blanks around a title.
    const std::vector<std::string> before = TreeLines(ours);
    EXPECT_EQ(Has(before, {"= \xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x81\xAE\xE8\xAA\xAC\xE6\x98\x8E & more",
                           "      padded title   <https://example.jp/padded> 1797500237/1797500237"}),
              std::vector<std::string>{});
    EXPECT_EQ(Has(TreeLines(imported), {"    padded title <https://example.jp/padded> 1797500237/1797500237"}),
              std::vector<std::string>{});
    // The icons our export carried are the ones Firefox stored for the pages.
    bookmarks::Folder withIcons = Read(ProfileFile("places.sqlite"));
    bookmarks::AttachIcons(withIcons, bookmarks::ReadIconStore(ProfileFile("places.sqlite")));
    std::size_t icons = 0;
    std::vector<std::pair<const bookmarks::Folder*, const bookmarks::Folder*>> pairs{{&ours, &withIcons}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [a, b] = pairs[i];
        ASSERT_EQ(a->links().size(), b->links().size());
        ASSERT_EQ(a->folders().size(), b->folders().size());
        for (std::size_t l = 0; l < a->links().size(); ++l)
            if (!a->links()[l].iconData().empty()) {
                ++icons;
                EXPECT_EQ(b->links()[l].iconData(), a->links()[l].iconData()) << a->links()[l].title;
            }
        for (std::size_t f = 0; f < a->folders().size(); ++f)
            pairs.emplace_back(a->folders()[f].get(), b->folders()[f].get());
    }
    EXPECT_EQ(icons, 6u); // Firefox's four default bookmarks' and the two the source gave
}

} // namespace
