// The browsers' bookmarks as they keep them now, in homes laid out as each
// browser lays them out (its own folder, its snap's, its Flatpak's): the
// Chromium family's account bookmarks and encrypted profiles, Opera's own
// roots, Firefox's installs.ini and profile groups, Falkon, Konqueror,
// qutebrowser; a browser's own folder and a name that is no browser.
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BrowserProfiles.h"
#include "bookmarks/QutebrowserFile.h"
#include "bookmarks/Sources.h"

#include "bookmarks/BookmarkTesting.h"
#include "support/BrowserFiles.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bookmarks_testing::TreeLines;
using testing_support::BrowserFile;
using testing_support::MakeFirefoxProfile;
using testing_support::TempDir;

// A Chromium "Bookmarks" file whose bar holds `bar` and whose other
// bookmarks hold `other` (JSON arrays' contents), with `more` roots after.
std::string ChromiumJson(const std::string& bar, const std::string& other, const std::string& more = "")
{
    // The arguments are pasted in unchecked. `bar` and `other` go between brackets, so several
    // entries need their own commas. `more` follows the closing brace of "synced", still inside
    // "roots", and so must begin with a comma, as Opera's `, "custom_root": {...}` does below.
    return R"({"checksum": "0", "roots": {"bookmark_bar": {"type": "folder", "name": "Bookmarks bar", "children": [)"
           + bar + R"(]}, "other": {"type": "folder", "name": "Other bookmarks", "children": [)" + other
           + R"(]}, "synced": {"type": "folder", "name": "Mobile bookmarks", "children": []})" + more
           + R"(}, "version": 1})";
}

// One bookmark as a JSON object. Neither argument is escaped, so a quote or a backslash in it
// would break the JSON. In the raw strings the text ends at the parenthesis before the closing
// quote: the middle piece yields `", "url": "`.
std::string Url(const std::string& name, const std::string& url)
{
    return R"({"type": "url", "name": ")" + name + R"(", "url": ")" + url + R"("})";
}

// Reads a file or a profile folder and gives the tree as lines to compare. A failed read is
// reported here, and the caller still gets the lines of whatever the tree holds, so its own
// comparison shows up as well.
std::vector<std::string> ReadLines(const std::string& path)
{
    bookmarks::Folder tree;
    const errors::Error error = bookmarks::ReadFile(path, tree);
    // An Error tests true when something failed. Its kind is cast to a number so that it can be
    // printed.
    EXPECT_FALSE(error) << path << ": kind " << static_cast<int>(error.kind) << " " << error.path;
    return TreeLines(tree);
}

// name|shown|file below the home, of each browser found.
std::vector<std::string> Found(const TempDir& home)
{
    std::vector<std::string> lines;
    // The last two places stay unset, so the search uses the usual folders below the home.
    for (const bookmarks::FoundBrowser& f : bookmarks::FindBrowsers({home.path(), "", ""}).found)
        lines.push_back(f.name + "|" + f.shown + "|"
                        + (f.file.starts_with(home.path() + "/") ? f.file.substr(home.path().size() + 1) : f.file));
    return lines;
}

// The two files hold the same roots, and these must be merged root by root: the account's bar link
// goes into the one toolbar folder after the local one, instead of making a second bar.
TEST(BrowserSources, AChromiumProfilesOwnAndAccountBookmarksReadTogetherAsTheBrowserExportsThem)
{
    TempDir home;
    const std::string profile = home.makeDir(".config/chromium/Default");
    home.writeFile(".config/chromium/Default/Bookmarks",
                   ChromiumJson(Url("local bar", "https://l.example/bar"), Url("local other", "https://l.example/o")));
    // The comma at the start of the raw string separates the folder from the link before it. The
    // folder is empty on purpose: an empty folder of the user's is kept, while the empty "Mobile
    // bookmarks" root vanishes from the expected lines.
    home.writeFile(".config/chromium/Default/AccountBookmarks",
                   ChromiumJson(Url("account bar", "https://a.example/bar"),
                                Url("account other", "https://a.example/o")
                                    + R"(, {"type": "folder", "name": "account folder", "children": []})"));
    // The contents of "Other bookmarks" stand at the top level without a folder around them, the
    // local ones before the account's.
    const std::vector<std::string> expected = {
        "[Bookmarks bar] toolbar -/-",
        "  local bar <https://l.example/bar> -/-",
        "  account bar <https://a.example/bar> -/-",
        "local other <https://l.example/o> -/-",
        "account other <https://a.example/o> -/-",
        "[account folder] -/-",
    };
    // The profile folder, its Bookmarks file and the browser's name all read
    // both files.
    EXPECT_EQ(ReadLines(profile), expected);
    // Given just one of the two files, the reader has to look beside it for the other.
    EXPECT_EQ(ReadLines(profile + "/Bookmarks"), expected);
    // Finding by name yields a single path although two files belong to the profile. That
    // suffices, since reading that path brings in the account's bookmarks too.
    const bookmarks::ResolvedSource foundFile = bookmarks::FindBrowserFile("chromium", {home.path(), "", ""});
    ASSERT_FALSE(foundFile.failure);
    const std::string file = foundFile.file;
    EXPECT_EQ(ReadLines(file), expected);
    // Only the account's: read alone.
    std::remove((profile + "/Bookmarks").c_str());
    EXPECT_EQ(ReadLines(profile),
              (std::vector<std::string>{"[Bookmarks bar] toolbar -/-", "  account bar <https://a.example/bar> -/-",
                                        "account other <https://a.example/o> -/-", "[account folder] -/-"}));
}

// A profile's own bookmarks and the account's are judged separately. A plain file makes its
// encrypted twin irrelevant; an encrypted one without a plain twin is an error. With both
// encrypted, the profile's own is named. With Bookmarks plain and the account's encrypted, the
// read fails as a whole rather than quietly giving half of the bookmarks.
TEST(BrowserSources, BookmarksTheBrowserKeepsOnlyEncryptedAreTold)
{
    struct Case {
        const char* what;
        std::vector<const char*> files; // in the profile
        const char* encrypted;          // the file named in the error; null: read
    };
    const Case cases[] = {
        {"both encrypted", {"EncryptedBookmarks2", "EncryptedAccountBookmarks2"}, "EncryptedBookmarks2"},
        {"the profile's own encrypted", {"EncryptedBookmarks2"}, "EncryptedBookmarks2"},
        {"own plain, the account's encrypted", {"Bookmarks", "EncryptedAccountBookmarks2"},
         "EncryptedAccountBookmarks2"},
        {"plain beside encrypted: the plain ones are read",
         {"Bookmarks", "EncryptedBookmarks2", "AccountBookmarks", "EncryptedAccountBookmarks2"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home;
        const std::string profile = home.makeDir(".config/google-chrome/Default");
        // The name decides the content: a binary blob for the encrypted files, readable JSON for
        // the rest. The blob's length is passed because its last byte is a zero: 3 + 3 + 1 + 6 + 1
        // = 14. Built from the bare literal, the string would stop before that zero.
        for (const char* name : c.files)
            home.writeFile(std::string(".config/google-chrome/Default/") + name,
                           std::string_view(name).starts_with("Encrypted")
                               ? std::string("v10\x01\x02\x03 sealed\0", 14)
                               : ChromiumJson(Url("x", "https://x.example/"), ""));
        const bookmarks::ResolvedSource foundFile = bookmarks::FindBrowserFile("chrome", {home.path(), "", ""});
        // Finding succeeds even where the bookmarks are encrypted. The browser is there, and it is
        // the reading that reports why it cannot go on.
        ASSERT_FALSE(foundFile.failure);
        const std::string file = foundFile.file;
        // The folder and the file found by name must end the same way, so the outcome does not
        // depend on how the user named the profile.
        for (const std::string& given : {profile, file}) {
            SCOPED_TRACE(given);
            bookmarks::Folder tree;
            const errors::Error error = bookmarks::ReadFile(given, tree);
            // The error names the encrypted file by its full path, also when the folder was given,
            // so the user learns which file stands in the way.
            if (c.encrypted)
                EXPECT_EQ(error, errors::Fail(errors::Kind::Encrypted, 0, profile + "/" + c.encrypted));
            else
                EXPECT_FALSE(error);
        }
    }
}

// "custom_root" is no folder itself; its children become folders at the top level, after the bar
// and in the order written. Of the four here three remain, as "trash" is dropped together with its
// link.
TEST(BrowserSources, OperasOwnRootsAreFoldersAndItsTrashIsLeftOut)
{
    const std::string opera = ChromiumJson(
        Url("bar", "https://o.example/bar"), "",
        R"(, "custom_root": {
              "speedDial": {"type": "folder", "name": "Speed Dial", "children": [)"
            + Url("dial", "https://o.example/dial") + R"(]},
              "trash": {"type": "folder", "name": "Trash", "children": [)"
            + Url("thrown", "https://o.example/trash") + R"(]},
              "unsorted": {"type": "folder", "name": "Unsorted Bookmarks", "children": [)"
            + Url("loose", "https://o.example/unsorted") + R"(]},
              "userRoot": {"type": "folder", "name": "My Folders", "children": [)"
            + Url("mine", "https://o.example/mine") + R"(]}})");
    // "Other bookmarks" and "Mobile bookmarks" are empty in this file and leave no line.
    const std::vector<std::string> expected = {
        "[Bookmarks bar] toolbar -/-", "  bar <https://o.example/bar> -/-",
        "[Speed Dial] -/-",            "  dial <https://o.example/dial> -/-",
        "[Unsorted Bookmarks] -/-",    "  loose <https://o.example/unsorted> -/-",
        "[My Folders] -/-",            "  mine <https://o.example/mine> -/-",
    };
    // Opera keeps its profile in its own folder; in its snap and its
    // Flatpak, in Default/ there.
    struct Layout {
        const char* folder;
        const char* found;
    };
    // In the first layout the Bookmarks file lies directly in the browser's folder, with no
    // profile folder between; the two others have Default in the path.
    for (const Layout& layout :
         {Layout{".config/opera", "opera|Opera|.config/opera/Bookmarks"},
          Layout{"snap/opera/current/.config/opera/Default", "opera|Opera (snap)|snap/opera/current/.config/opera/Default/Bookmarks"},
          Layout{".var/app/com.opera.Opera/config/opera/Default",
                 "opera|Opera (Flatpak)|.var/app/com.opera.Opera/config/opera/Default/Bookmarks"}}) {
        SCOPED_TRACE(layout.folder);
        TempDir home;
        home.makeDir(layout.folder);
        const std::string file = home.writeFile(std::string(layout.folder) + "/Bookmarks", opera);
        // The whole list is compared, so a layout that was picked up twice, or under another
        // browser's name as well, would fail.
        EXPECT_EQ(Found(home), std::vector<std::string>{layout.found});
        EXPECT_EQ(ReadLines(file), expected);
    }
}

// A profile group's database as Firefox makes it, with `rows` of (path, name).
void MakeProfileGroup(const TempDir& home, const std::string& root, const std::string& store,
                      const std::vector<std::pair<std::string, std::string>>& rows)
{
    // The folder has to be there first: sqlite3_open creates a missing database file but not the
    // folder it lies in.
    home.makeDir(root + "/Profile Groups");
    sqlite3* db = nullptr;
    // `store` becomes the file's name and must equal the StoreID in profiles.ini, which is what
    // ties the group to it. ASSERT is possible here because the function returns void.
    ASSERT_EQ(sqlite3_open((home / (root + "/Profile Groups/" + store + ".sqlite")).c_str(), &db), SQLITE_OK);
    std::ifstream schemaFile(BrowserFile("firefox/profile-groups-schema.sql"));
    std::stringstream schema;
    schema << schemaFile.rdbuf();
    testing_support::Exec(db, schema.str().c_str());
    for (const auto& [path, name] : rows) {
        // %Q puts the quotes around each value and doubles any quote inside, so a name with an
        // apostrophe stays one string. The text is allocated by SQLite and has to be given back
        // with sqlite3_free.
        char* sql = sqlite3_mprintf("INSERT INTO Profiles (path, name, avatar, themeId, themeFg, themeBg) "
                                    "VALUES (%Q, %Q, 'book', 'default', '', '')",
                                    path.c_str(), name.c_str());
        testing_support::Exec(db, sql);
        sqlite3_free(sql);
    }
    // Closed before the test searches, so the count of files in this folder at the end is not
    // disturbed by this connection.
    sqlite3_close(db);
}

// Profiles come from three places here. installs.ini decides which one is plain "firefox",
// profiles.ini adds "first", and the group's database adds those that neither ini file knows.
TEST(BrowserSources, FirefoxsProfilesOfProfilesIniInstallsIniAndProfileGroups)
{
    const std::string root = ".mozilla/firefox";
    TempDir home;
    MakeFirefoxProfile(home, root, "a.first");
    MakeFirefoxProfile(home, root, "Profiles/b.chosen");
    MakeFirefoxProfile(home, root, "Profiles/c.work");
    MakeFirefoxProfile(home, root, "Profiles/d.kids");
    // Made without a places.sqlite. The group lists it, so it shows that being listed is not
    // enough.
    home.makeDir(root + "/Profiles/e.empty");
    // profiles.ini knows one profile and the group; installs.ini names the
    // installation's default, which profiles.ini does not list.
    home.writeFile(root + "/profiles.ini",
                   "[General]\nStartWithLastProfile=1\nVersion=2\n\n"
                   "[Profile0]\nName=first\nIsRelative=1\nPath=a.first\nDefault=1\nStoreID=7d1f\n");
    // In installs.ini the section is the bare installation id, without the "Install" prefix it has
    // in profiles.ini. Its default wins over the Default=1 that a.first carries.
    home.writeFile(root + "/installs.ini", "[4F96D1932A9F858E]\nDefault=Profiles/b.chosen\nLocked=1\n");
    // The selector's profiles: paths relative to the folder of profiles.
    MakeProfileGroup(home, root, "7d1f",
                     {{"Profiles/b.chosen", "Original profile"}, {"Profiles/c.work", "仕事"},
                      {"Profiles/d.kids", "Kids"}, {"Profiles/e.empty", "Empty"}});
    // b.chosen is named by installs.ini and again by the group as "Original profile", but appears
    // once, as the default. e.empty is absent. The profile from profiles.ini precedes the group's.
    EXPECT_EQ(Found(home), (std::vector<std::string>{
                               "firefox|Firefox|.mozilla/firefox/Profiles/b.chosen/places.sqlite",
                               "firefox:first|Firefox: first|.mozilla/firefox/a.first/places.sqlite",
                               "firefox:仕事|Firefox: 仕事|.mozilla/firefox/Profiles/c.work/places.sqlite",
                               "firefox:Kids|Firefox: Kids|.mozilla/firefox/Profiles/d.kids/places.sqlite",
                           }));
    const bookmarks::HomePlaces places{home.path(), "", ""};
    // A profile answers to its name ("firefox:仕事"), to the last part of its path
    // ("firefox:d.kids") and to the whole relative path ("firefox:Profiles/c.work").
    for (const auto& [source, folder] : std::vector<std::pair<std::string, std::string>>{
             {"firefox", "Profiles/b.chosen"}, {"firefox:仕事", "Profiles/c.work"},
             {"firefox:d.kids", "Profiles/d.kids"}, {"firefox:Profiles/c.work", "Profiles/c.work"},
             {"firefox:first", "a.first"}}) {
        SCOPED_TRACE(source);
        const bookmarks::ResolvedSource foundFile = bookmarks::FindBrowserFile(source, places);
        EXPECT_FALSE(foundFile.failure);
        const std::string file = foundFile.file;
        EXPECT_EQ(file, home / (root + "/" + folder + "/places.sqlite"));
    }
    // The group knows this name, but there are no bookmarks behind it, so the answer is the same
    // as for a name nobody has.
    EXPECT_EQ(bookmarks::FindBrowserFile("firefox:Empty", places).failure,
              errors::Fail(errors::Kind::NoBrowser, 0, "firefox:Empty"));
    // The database was read, not changed: no log, no lock left beside it.
    EXPECT_EQ(testing_support::EntryCount(home / (root + "/Profile Groups")), 1u);
}

// Falkon's bookmarks.json as Falkon writes it.
const char* const kFalkonJson = R"({
  "roots": {
    "bookmark_bar": {"children": [
        {"description": "the bar's link", "keyword": "fb", "name": "Bar link", "type": "url",
         "url": "https://f.example/bar", "visit_count": 3},
        {"type": "separator"},
        {"children": [{"name": "Deep", "type": "url", "url": "https://f.example/deep"}],
         "description": "a folder", "expanded": true, "name": "Sub", "type": "folder"}],
      "expanded": true, "name": "Bookmarks Toolbar"},
    "bookmark_menu": {"children": [{"name": "Menu link", "type": "url", "url": "https://f.example/menu"}],
      "name": "Bookmarks Menu"},
    "other": {"children": [], "name": "Unsorted Bookmarks"}
  },
  "version": 1
})";

// Runs the same two profiles through the three places Falkon may keep them, then checks that the
// file reads alike when given as text and when given by path.
TEST(BrowserSources, FalkonsProfilesAndTheirRoots)
{
    // The roots keep their names and the order of the file. "bookmark_bar" becomes the toolbar and
    // "other" the unfiled folder, which is listed although it is empty; "bookmark_menu" gets no
    // mark. The "=" lines hold the descriptions and the "+" line the keyword; "visit_count" and
    // "expanded" leave no trace.
    const std::vector<std::string> expected = {
        "[Bookmarks Toolbar] toolbar -/-", "  Bar link <https://f.example/bar> -/-", "  = the bar's link",
        "  + tags= keyword=fb icon= charset=", "  ----",
        "  [Sub] -/-",                     "  = a folder",                          "    Deep <https://f.example/deep> -/-",
        "[Bookmarks Menu] -/-",            "  Menu link <https://f.example/menu> -/-",
        "[Unsorted Bookmarks] unfiled -/-",
    };
    struct Layout {
        const char* root;
        const char* shown;
    };
    for (const Layout& layout : {Layout{".config/falkon/profiles", "Falkon"},
                                 Layout{"snap/falkon/current/.config/falkon/profiles", "Falkon (snap)"},
                                 Layout{".var/app/org.kde.falkon/config/falkon/profiles", "Falkon (Flatpak)"}}) {
        SCOPED_TRACE(layout.root);
        TempDir home;
        const std::string root = layout.root;
        home.makeDir(root + "/default");
        // A rival for the start profile: its file exists and can be found, so it is profiles.ini
        // that makes "work" the one listed. Its content never matters, as only its path is
        // checked.
        home.writeFile(root + "/default/bookmarks.json", R"({"roots": {"bookmark_menu": {"children": []}}})");
        home.makeDir(root + "/work");
        const std::string file = home.writeFile(root + "/work/bookmarks.json", kFalkonJson);
        // Here the default is a value under [Profiles], not a mark in a section for each profile
        // as with Firefox. Without following it the search could settle on "default".
        home.writeFile(root + "/profiles.ini", "[Profiles]\nstartProfile=work\n");
        EXPECT_EQ(Found(home), std::vector<std::string>{"falkon|" + std::string(layout.shown) + "|" + root
                                                        + "/work/bookmarks.json"});
        // A profile that is not the start profile is missing from the list above but can still be
        // reached by its name.
        const bookmarks::ResolvedSource foundNamed = bookmarks::FindBrowserFile("falkon:default", {home.path(), "", ""});
        ASSERT_FALSE(foundNamed.failure);
        const std::string named = foundNamed.file;
        EXPECT_EQ(named, home / (root + "/default/bookmarks.json"));
        // Named directly, the file is known by its content.
        bookmarks::Folder tree;
        // Parse gets the text without any path, so neither the file's name nor its folder can hint
        // at the format.
        ASSERT_FALSE(bookmarks::Parse(kFalkonJson, tree));
        EXPECT_EQ(TreeLines(tree), expected);
        // Asks the link itself for its keyword, independently of how TreeLines prints it. Folder 0
        // is the toolbar and link 0 its first bookmark.
        EXPECT_EQ(tree.folders()[0]->links()[0].keyword(), "fb");
        EXPECT_EQ(ReadLines(file), expected);
    }
}

TEST(BrowserSources, KonquerorsXbelFile)
{
    // The literal begins on this line, right after the parenthesis, because an XML declaration is
    // allowed only at the very start of the text; a line break before it would make the file
    // malformed.
    const std::string xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE xbel>
<xbel xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" folded="no">
 <folder toolbar="yes" folded="no"><title>Bookmark Toolbar</title>
  <bookmark href="https://k.example/bar"><title>Bar</title></bookmark>
 </folder>
 <separator/>
 <bookmark href="https://k.example/top"><title>Top</title></bookmark>
</xbel>
)";
    // Konqueror's file lies below the data folder and not the configuration folder, in the Flatpak
    // as well.
    for (const auto& [folder, shown] : std::vector<std::pair<std::string, std::string>>{
             {".local/share/konqueror", "Konqueror"},
             {".var/app/org.kde.konqueror/data/konqueror", "Konqueror (Flatpak)"}}) {
        SCOPED_TRACE(folder);
        TempDir home;
        home.makeDir(folder);
        const std::string file = home.writeFile(folder + "/bookmarks.xml", xbel);
        EXPECT_EQ(Found(home), std::vector<std::string>{"konqueror|" + shown + "|" + folder + "/bookmarks.xml"});
        const bookmarks::ResolvedSource foundNamed = bookmarks::FindBrowserFile("konqueror", {home.path(), "", ""});
        ASSERT_FALSE(foundNamed.failure);
        const std::string named = foundNamed.file;
        EXPECT_EQ(named, file);
        // The attribute toolbar="yes" marks the bar, not the folder's title. The separator keeps
        // its place between the folder and the last bookmark.
        EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"[Bookmark Toolbar] toolbar -/-",
                                                              "  Bar <https://k.example/bar> -/-", "----",
                                                              "Top <https://k.example/top> -/-"}));
    }
    // $XDG_DATA_HOME is where Konqueror keeps it when set.
    TempDir home;
    // This home has no .local/share/konqueror, so the file can be found only through the data
    // folder given as the third place.
    home.makeDir("data/konqueror");
    const std::string file = home.writeFile("data/konqueror/bookmarks.xml", xbel);
    const bookmarks::ResolvedSource foundNamed = bookmarks::FindBrowserFile("konqueror", {home.path(), "", home / "data"});
    ASSERT_FALSE(foundNamed.failure);
    const std::string named = foundNamed.file;
    EXPECT_EQ(named, file);
}

// The browser keeps two files in two formats: bookmarks/urls, with the address first, and
// quickmarks, with the address last. Together they are read as one tree.
TEST(BrowserSources, QutebrowsersBookmarksAndQuickmarks)
{
    // The title is what follows the address. The second line has none, the blank line is skipped,
    // and in the last the spaces around the title go while the two inside it stay: "  Local  file
    // " becomes "Local  file".
    const std::string urls = "https://q.example/a A page title\nhttps://q.example/b\n\nfile:///tmp/x.html  Local  file \n";
    // The name may contain spaces, so the line has to be split at its last space: "my wiki" and
    // the address. Splitting at the first would give the name "my".
    const std::string quickmarks = "news https://q.example/news\nmy wiki https://q.example/wiki\n";
    // Entries of the urls file stand at the top level, the quickmarks in a folder of their own
    // after them. The link without a title has an empty name, hence the line that starts with a
    // space.
    const std::vector<std::string> both = {
        "A page title <https://q.example/a> -/-", " <https://q.example/b> -/-",
        "Local  file <file:///tmp/x.html> -/-",   "[Quickmarks] -/-",
        "  news <https://q.example/news> -/-",    "  my wiki <https://q.example/wiki> -/-",
    };
    for (const char* folder : {".config/qutebrowser", ".var/app/org.qutebrowser.qutebrowser/config/qutebrowser"}) {
        SCOPED_TRACE(folder);
        TempDir home;
        home.makeDir(std::string(folder) + "/bookmarks");
        const std::string urlsFile = home.writeFile(std::string(folder) + "/bookmarks/urls", urls);
        home.writeFile(std::string(folder) + "/quickmarks", quickmarks);
        // The path found is that of bookmarks/urls. The quickmarks lie one folder above it, so
        // reading this path has to look there as well.
        const bookmarks::ResolvedSource foundNamed = bookmarks::FindBrowserFile("qutebrowser", {home.path(), "", ""});
        ASSERT_FALSE(foundNamed.failure);
        const std::string named = foundNamed.file;
        EXPECT_EQ(named, urlsFile);
        // The browser's file stands for both, as does its folder.
        EXPECT_EQ(ReadLines(named), both);
        EXPECT_EQ(ReadLines(home / folder), both);
    }
    // Either file elsewhere is known by its content.
    bookmarks::Folder tree;
    // Text alone again: lines that end in an address after a name are quickmarks, and lines that
    // begin with an address are the urls file.
    ASSERT_FALSE(bookmarks::Parse(quickmarks, tree));
    EXPECT_EQ(TreeLines(tree), (std::vector<std::string>{"[Quickmarks] -/-", "  news <https://q.example/news> -/-",
                                                         "  my wiki <https://q.example/wiki> -/-"}));
    // The tree still holds the quickmarks from before. The three entries expected below are those
    // of the urls file alone, so Parse must replace the content instead of adding to it.
    ASSERT_FALSE(bookmarks::Parse(urls, tree));
    EXPECT_EQ(TreeLines(tree).size(), 3u);
    // Text that is neither is no bookmark file of theirs.
    EXPECT_EQ(bookmarks::QutebrowserKindOf("hello world\n"), bookmarks::QutebrowserKind::None);
    // The first line of an HTML bookmark file must not be claimed either, or such files would be
    // read in the wrong format.
    EXPECT_EQ(bookmarks::QutebrowserKindOf("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"), bookmarks::QutebrowserKind::None);
}

// What a user may pass instead of a name, and the three ways it can end: a browser's folder leads
// to its default profile, a folder or word that cannot be resolved fails, and a path that leads
// nowhere is handed on unchanged.
TEST(BrowserSources, ABrowsersOwnFolderReadsItsDefaultProfile)
{
    TempDir home;
    // There is no Default here, so the folder resolves only if Local State is consulted.
    testing_support::MakeChromiumProfile(home, ".config/chromium", "Profile 3");
    home.writeFile(".config/chromium/Local State", R"({"profile": {"last_used": "Profile 3"}})");
    MakeFirefoxProfile(home, ".mozilla/firefox", "x.default");
    home.writeFile(".mozilla/firefox/profiles.ini", "[Profile0]\nPath=x.default\nDefault=1\n");
    // The folder is recognised as a browser's but has no Bookmarks in it, which makes the
    // NoBrowser case below.
    home.makeDir(".config/vivaldi/Default");
    const bookmarks::HomePlaces places{home.path(), "", ""};
    struct Case {
        std::string given;
        errors::Error error;
        std::string file;
        std::string shown;
    };
    // A trailing slash must not change the answer. "netsurf" is a bare word and gets
    // UnknownSource, unlike Vivaldi's folder, where the browser is known and only its bookmarks
    // are missing. For a plain path the shown name is its last part: "elsewhere/file" shows as
    // "file".
    const Case cases[] = {
        {home / ".config/chromium", {}, home / ".config/chromium/Profile 3/Bookmarks", "Chromium"},
        {home / ".config/chromium/", {}, home / ".config/chromium/Profile 3/Bookmarks", "Chromium"},
        {home / ".mozilla/firefox", {}, home / ".mozilla/firefox/x.default/places.sqlite", "Firefox"},
        {home / ".config/vivaldi", errors::Fail(errors::Kind::NoBrowser, 0, home / ".config/vivaldi"), "", ""},
        // A name that is no browser, file or folder.
        {"netsurf", errors::Fail(errors::Kind::UnknownSource, 0, "netsurf"), "", ""},
        // A path that is not there is read as it is, and its reading says so.
        {"missing.html", {}, "missing.html", "missing.html"},
        {home / "elsewhere/file", {}, home / "elsewhere/file", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const bookmarks::ResolvedSource resolved = bookmarks::ResolveBookmarkSource(c.given, places);
        // Compared for the successes too: there the expected error is a default Error, which
        // stands for no failure.
        EXPECT_EQ(resolved.failure, c.error);
        EXPECT_EQ(resolved.file, c.file);
        // The shown name is checked only where something was resolved.
        if (!c.error) {
            EXPECT_EQ(resolved.shown, c.shown);
        }
    }
}

// Guards the table against half-filled entries when a browser is added: one with a name needs both
// places to look in and files to look for.
TEST(BrowserSources, EveryBrowserNamedHasItsPlacesAndFilesInTheTable)
{
    for (const bookmarks::Source& source : bookmarks::Sources()) {
        SCOPED_TRACE(std::string(source.shown));
        // An entry without a name cannot be asked for by name, so it must not have places either.
        if (source.name.empty()) {
            EXPECT_TRUE(source.places.empty());
            continue;
        }
        // Compares addresses, so the lookup has to return the table's own entry and not a copy. It
        // also catches a name used twice, since the lookup can return just one of the two entries.
        EXPECT_EQ(bookmarks::SourceNamed(source.name), &source);
        EXPECT_FALSE(source.places.empty());
        EXPECT_FALSE(source.files.empty());
    }
    // What takes whatever is left comes last.
    EXPECT_EQ(bookmarks::Sources().back().shown, "Netscape bookmark file (bookmarks.html)");
}

} // namespace
