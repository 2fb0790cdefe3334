// zelk-convert with bookmark files: --bookmarks as the source, the export
// with --export-bookmarks, their errors, and the export as a browser reads it.
#include "platform/ShiftJis.h"
#include "support/BookmarkFixtures.h"
#include "support/Chromium.h"
#include "support/ConvertRunner.h"
#include "support/CraftedPlaces.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace {

using testing_support::EntryCount;
using testing_support::FindChromium;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;

using Outcome = testing_support::ConvertOutcome;

// Runs the tool with the default setup. The two tests that need another HOME or another standard
// input call RunConvert themselves and pass a ConvertSetup.
Outcome Convert(const std::vector<std::string>& args)
{
    return testing_support::RunConvert(args);
}

// An empty settings file, output folders, and the files of a run.
struct Workspace {
    // Must stay declared before ini: members are initialised in the order of declaration, and the
    // initialiser of ini already writes into this folder.
    TempDir dir;
    // The path of the settings file, which starts out empty. A test that needs settings writes
    // zelk.ini again in the same folder, and Args keeps naming that file, so the new content takes
    // effect on the next run.
    std::string ini = dir.writeFile("zelk.ini", "");

    // Takes the arguments by value and puts the settings file in front of the copy, so a caller's
    // own list keeps its indexes: in the tables below args[1] is still the source path and not the
    // settings file.
    std::vector<std::string> Args(std::vector<std::string> more) const
    {
        more.insert(more.begin(), {"--settings", ini});
        return more;
    }
    // The pages of an output folder, in the order written.
    std::vector<std::string> Pages(const std::string& out) const
    {
        // Reads three names whatever the layout. Layout 0 writes a single page, so the other two
        // entries are then what ReadFile gives for an absent file, the same on both sides of a
        // comparison. A test that must know which pages exist checks EntryCount as well.
        return {ReadFile(out + "/link.html"), ReadFile(out + "/linkidx.html"), ReadFile(out + "/frame.html")};
    }
    // Builds a Favorites folder from relative paths: "Tools/Web/Mail.url" gives the folders Tools
    // and Tools/Web and one shortcut file. Folders come into being through their links alone, so a
    // test that wants an empty one makes it with makeDir.
    void WriteFavorites(const testing_support::ShortcutTree& tree, const std::string& root) const
    {
        for (const auto& [path, url] : tree) {
            const std::filesystem::path full = root + "/" + path;
            // Succeeds quietly when the folder is already there, which is the usual case from the
            // second link of a folder on.
            std::filesystem::create_directories(full.parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a run of the tool can read it.
            std::ofstream(full, std::ios::binary) << testing_support::ShortcutFile(url);
        }
    }
};

// The whole message of a successful run that writes pages without --quiet. It is compared for
// equality, so a stray warning fails the test as well.
const std::string kDone = "変換が終了しました。\n";

// Each fixture pairs a bookmark file with the Favorites tree that holds the same links. Both go
// through the tool in the three layouts and the pages are compared byte for byte, so the Favorites
// run serves as the expected result and no page has to be stored.
TEST(ZelkConvertBookmarks, EachBrowserExportGivesThePagesOfTheSameFavoritesFolder)
{
    for (const testing_support::BookmarkFixture& fixture : testing_support::BookmarkFixtures()) {
        // A new workspace for each fixture, as the loop uses the same folder and file names again
        // and leftovers of one browser would mix with the next.
        Workspace s;
        const std::string fav = s.dir.makeDir("fav");
        s.WriteFavorites(fixture.favorites, fav);
        // The name is the same for every fixture and has no extension, so nothing in it tells the
        // tool which browser's format it is given.
        const std::string file = s.dir.writeFile("bookmarks", fixture.file);
        for (const char* layout : {"0", "1", "2"}) {
            const std::string fromFavorites = s.dir.makeDir(std::string("fav-out") + layout);
            const std::string fromBookmarks = s.dir.makeDir(std::string("bm-out") + layout);
            Outcome o = Convert(s.Args({"--favorites", fav, "--out", fromFavorites, "--layout", layout}));
            ASSERT_EQ(o.exitCode, 0) << o.err;
            o = Convert(s.Args({"--bookmarks", file, "--out", fromBookmarks, "--layout", layout}));
            ASSERT_EQ(o.exitCode, 0) << fixture.browser << o.err;
            EXPECT_EQ(o.err, kDone);
            EXPECT_EQ(s.Pages(fromBookmarks), s.Pages(fromFavorites)) << fixture.browser << " layout " << layout;
            // Layout 0 gives one file, layouts 1 and 2 give three. The count also catches a stray
            // file that the comparison of the three known pages would not see.
            EXPECT_EQ(EntryCount(fromBookmarks), layout[0] == '0' ? 1u : 3u);
        }
    }
}

// The same file is converted with and without --file-order, and the positions of five markers in
// the list page show the order in which folders and links came out.
TEST(ZelkConvertBookmarks, FileOrderKeepsTheOrderOfTheFile)
{
    Workspace s;
    const std::string out = s.dir.makeDir("out");
    // Both levels stand against the sorted order: Zoo comes before Art, and within Zoo the link
    // Zebra comes before Ant. A sort of either level would therefore show.
    const std::string file = s.dir.writeFile(
        "b.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                  "<DT><H3>Zoo</H3>\n<DL><p>\n<DT><A HREF=\"z2\">Zebra</A>\n<DT><A HREF=\"z1\">Ant</A>\n</DL><p>\n"
                  "<DT><H3>Art</H3>\n<DL><p>\n<DT><A HREF=\"a1\">Paint</A>\n</DL><p>\n</DL><p>\n");
    // Returns the offsets of the markers in the order Zoo, Zebra, Ant, Art, Paint, which is the
    // order of the file. Both calls write to the same folder, so the page is read here, before the
    // next call replaces it.
    const auto order = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = {"--bookmarks", file, "--out", out};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome o = Convert(s.Args(args));
        EXPECT_EQ(o.exitCode, 0) << o.err;
        const std::string page = ReadFile(out + "/link.html");
        std::vector<std::size_t> at;
        // A folder is found by its anchor name and a link by its text with the closing tag, so
        // neither can match an address or the other kind of entry.
        for (const char* piece : {"NAME=\"Zoo\"", ">Zebra</A>", ">Ant</A>", "NAME=\"Art\"", ">Paint</A>"})
            at.push_back(page.find(piece));
        return at;
    };
    // With --file-order the offsets must rise in the order of the markers themselves: Zoo, Zebra,
    // Ant, Art, Paint.
    std::vector<std::size_t> at = order({"--file-order"});
    EXPECT_TRUE(at[0] < at[1] && at[1] < at[2] && at[2] < at[3] && at[3] < at[4]);
    // Without the option folders and links are sorted, which gives Art, Paint, Zoo, Ant, Zebra,
    // and so the indexes 3, 4, 0, 2, 1.
    at = order({});
    EXPECT_TRUE(at[3] < at[4] && at[4] < at[0] && at[0] < at[2] && at[2] < at[1]);
}

// The failing runs share one output folder and one export path. The messages are compared run by
// run, and a single check after them shows that none of the runs left a file behind.
TEST(ZelkConvertBookmarks, ErrorsAndTheirExitCodes)
{
    Workspace s;
    const std::string out = s.dir.makeDir("out");
    const std::string notes = s.dir.writeFile("notes.txt", "shopping list\n");
    // A file of the right kind that holds a separator but no link. It must be reported as empty,
    // with exit code 1, and not as an unknown format, which gives 2.
    const std::string empty = s.dir.writeFile("empty.html",
                                              "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<HR>\n</DL><p>\n");
    const std::string emptyJson = s.dir.writeFile("Bookmarks", "{\"roots\": {\"bookmark_bar\": "
                                                               "{\"type\": \"folder\", \"name\": \"Bar\", \"children\": []}}}");
    const std::string good = s.dir.writeFile("good.html", testing_support::kEdgeExport);
    const std::string folder = s.dir.makeDir("a folder");
    // Nothing ever opens the other end of this FIFO, so a plain open for reading or for writing
    // would block for good. That is why the alarm is set before the runs start.
    const std::string fifo = s.dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ::alarm(60); // a run that waits on the FIFO ends the test
    // 30000 nested folders against the 10000 that the message names as the limit. They are left
    // unclosed, since the HTML reader has to meet the depth before it could meet a closing tag.
    std::string deep = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < 30000; ++i)
        deep += "<DT><H3>d</H3><DL><p>";
    const std::string deepHtml = s.dir.writeFile("deep.html", deep + "<DT><A HREF=\"http://x/\">x</A>");
    std::string json = "{\"roots\": {\"bookmark_bar\": ";
    for (int i = 0; i < 30000; ++i)
        json += "{\"type\": \"folder\", \"name\": \"d\", \"children\": [";
    json += "{\"type\": \"url\", \"name\": \"x\", \"url\": \"http://x/\"}";
    // Unlike the HTML, the JSON is closed properly, so that its depth is the one thing to complain
    // about and the expected message cannot give way to a parse error.
    for (int i = 0; i < 30000; ++i)
        json += "]}";
    // The two last braces close "roots" and the outer object.
    const std::string deepJson = s.dir.writeFile("deep.json", json + "}}");
    // It begins like a bookmark file of the JSON kind and breaks off at the "!" on its second
    // line, so the parser has a place in the text to report.
    const std::string badJson = s.dir.writeFile("bad.json", "{\"roots\": {}\n!}");
    // One message serves for the folder, the FIFO and the device: what counts is that the source
    // is not a regular file, not which other kind it is.
    const std::string kNotAFile = ": 通常のファイルではありません (FIFO、デバイス、フォルダは読みません)。\n";
    const std::string kTooDeep = ": フォルダの入れ子が深すぎます (10000 段まで)。\n";
    struct Case {
        // The command line without --settings, which Args adds at the run. The second entry is a
        // path in every row and names the case when a check fails.
        std::vector<std::string> args;
        // 1 when the source holds no link, 2 when the source or the output folder cannot be used,
        // 3 when the export cannot be written. A refused command line gives 64 and is checked
        // further down.
        int exitCode;
        // Compared as a whole, so a row also shows that nothing else is printed.
        std::string err;
    };
    // The text is the same whether pages or an export were asked for, and it names no path, unlike
    // the other messages of the table.
    const std::string noLinks = "zelk-convert: お気に入りが見つかりません。\n\nHTMLﾌｧｲﾙは作成されませんでした。\n";
    // Where the source is at fault, the rows use either --out or --export-bookmarks as the target.
    // The message has to be the same, because the source is checked for both.
    const Case cases[] = {
        {{"--bookmarks", s.dir / "missing.html", "--out", out}, 2,
         "zelk-convert: " + (s.dir / "missing.html") + ": No such file or directory\n"},
        {{"--bookmarks", folder, "--out", out}, 2, "zelk-convert: " + folder + kNotAFile},
        // Nothing but a regular file is read, and nothing waits on a FIFO.
        {{"--bookmarks", fifo, "--export-bookmarks", s.dir / "export.html"}, 2, "zelk-convert: " + fifo + kNotAFile},
        {{"--bookmarks", "/dev/zero", "--export-bookmarks", s.dir / "export.html"}, 2,
         "zelk-convert: /dev/zero" + kNotAFile},
        {{"--bookmarks", deepHtml, "--out", out}, 2, "zelk-convert: " + deepHtml + kTooDeep},
        {{"--bookmarks", deepJson, "--out", out}, 2, "zelk-convert: " + deepJson + kTooDeep},
        // An export target that is no file is told as such.
        {{"--bookmarks", good, "--export-bookmarks", fifo}, 3,
         "zelk-convert: " + fifo + ": 通常のファイルではありません (FIFO やデバイスには書き出しません)。\n"},
        {{"--bookmarks", empty, "--out", out}, 1, noLinks},
        {{"--bookmarks", emptyJson, "--out", out}, 1, noLinks},
        {{"--bookmarks", empty, "--export-bookmarks", s.dir / "export.html"}, 1, noLinks},
        {{"--bookmarks", good, "--out", s.dir / "no such folder"}, 2,
         "zelk-convert: " + (s.dir / "no such folder") + ": 保存先ﾌｫﾙﾀﾞが不正です。\n"},
        {{"--favorites", s.dir / "no such folder", "--export-bookmarks", s.dir / "export.html"}, 2,
         "zelk-convert: " + (s.dir / "no such folder") + ": お気に入りが格納されているﾌｫﾙﾀﾞが不正です。\n"},
        {{"--bookmarks", good, "--export-bookmarks", s.dir / "no such folder/export.html"}, 3,
         "zelk-convert: " + (s.dir / "no such folder/export.html") + ": No such file or directory\n"},
    };
    // The rows run one after the other in the same workspace, and no row may depend on a file that
    // an earlier one made: a target that is expected to fail must not come into being.
    for (const Case& c : cases) {
        const Outcome o = Convert(s.Args(c.args));
        EXPECT_EQ(o.exitCode, c.exitCode) << c.args[1] << o.err;
        EXPECT_EQ(o.err, c.err) << c.args[1];
    }
    ::alarm(0);
    // A file of no kind: the formats that are read, and where each browser
    // keeps its bookmarks.
    const Outcome noKind = Convert(s.Args({"--bookmarks", notes, "--out", out}));
    EXPECT_EQ(noKind.exitCode, 2);
    // rfind with position 0 can match at the very start only, so a result of 0 means "begins
    // with". The tests below use the same form wherever the rest of a message may vary.
    EXPECT_EQ(noKind.err.rfind("zelk-convert: " + notes + ": ブックマークファイルではありません。\n", 0), 0u)
        << noKind.err;
    EXPECT_NE(noKind.err.find("読めるのは次の形式です:\n  Firefox の places.sqlite\n"), std::string::npos)
        << noKind.err;
    // Pieces enclosed in line breaks must fill a whole line of the help, the others may stand
    // anywhere in it. The profile folder is a placeholder in the message, so the paths are matched
    // with it as it is printed.
    for (const char* said : {"\n  XBEL (Konqueror の bookmarks.xml)\n", "\n  Falkon の bookmarks.json\n",
                             "\n  qutebrowser の bookmarks/urls と quickmarks\n",
                             "bookmarks.html", "Bookmarks", "places.sqlite", ".jsonlz4",
                             "~/.mozilla/firefox/<ﾌﾟﾛﾌｧｲﾙ>/places.sqlite", "bookmarkbackups/",
                             "~/.config/chromium/<ﾌﾟﾛﾌｧｲﾙ>/Bookmarks",
                             "~/.config/google-chrome/", "--bookmarks firefox"})
        EXPECT_NE(noKind.err.find(said), std::string::npos) << said;
    // The folders the browsers use on this system: Firefox's newer one where
    // it is there, a snap's beside the browser's own.
    {
        // A home folder made for this run, so the result does not depend on the browsers of the
        // machine that runs the tests.
        TempDir home;
        home.makeDir(".config/mozilla/firefox");
        home.makeDir("snap/chromium/common/chromium");
        // The first member of the setup takes additions to the environment. With HOME pointing at
        // the made folder the tool looks for browser folders there, and it prints what it finds
        // with "~" in place of the path.
        const Outcome here = testing_support::RunConvert(s.Args({"--bookmarks", notes, "--out", out}),
                                                         {{"HOME=" + home.path()}, {}, {}});
        EXPECT_EQ(here.exitCode, 2);
        EXPECT_NE(here.err.find("~/.config/mozilla/firefox/<ﾌﾟﾛﾌｧｲﾙ>/places.sqlite"), std::string::npos) << here.err;
        // The newer folder replaces the older path in the help and is not listed beside it.
        EXPECT_EQ(here.err.find("~/.mozilla/firefox"), std::string::npos) << here.err;
        EXPECT_NE(here.err.find("Chromium (snap)"), std::string::npos) << here.err;
        EXPECT_NE(here.err.find("~/snap/chromium/common/chromium/<ﾌﾟﾛﾌｧｲﾙ>/Bookmarks"), std::string::npos) << here.err;
    }
    // JSON that is no JSON: the parser says where and what it found.
    const Outcome bad = Convert(s.Args({"--bookmarks", badJson, "--out", out}));
    EXPECT_EQ(bad.exitCode, 2);
    // The match stops after "(<data>:", before the position that the parser reports, so the test
    // does not fix how line and column are written.
    EXPECT_EQ(bad.err.rfind("zelk-convert: " + badJson + ": ブックマークファイルではありません。 (<data>:", 0), 0u)
        << bad.err;
    EXPECT_NE(bad.err.find("Parse error"), std::string::npos) << bad.err;
    // Every run above that named this folder has failed, so a single entry would mean that pages
    // were begun before the source was accepted.
    EXPECT_EQ(EntryCount(out), 0u);
    EXPECT_FALSE(FileExists(s.dir / "export.html"));

    // Command lines that are refused as such: two sources at once, --file-order without a bookmark
    // file, two options that lack their value, and a value given to an option that takes none.
    const std::vector<std::string> usage[] = {
        {"--bookmarks", good, "--favorites", folder, "--out", out},
        {"--file-order", "--out", out},
        {"--bookmarks"},
        {"--export-bookmarks"},
        {"--file-order=yes", "--bookmarks", good},
    };
    for (const std::vector<std::string>& args : usage) {
        const Outcome o = Convert(s.Args(args));
        EXPECT_EQ(o.exitCode, 64) << args[0];
        // The start of the message alone is checked here, since its wording differs from one
        // mistake to the next.
        EXPECT_EQ(o.err.rfind("zelk-convert: ", 0), 0u) << o.err;
    }
}

// The export and the pages of one run naming one file would replace each
// other: the run is refused before anything is read or written.
TEST(ZelkConvertBookmarks, AnExportThatIsOneOfThePagesIsRefused)
{
    Workspace s;
    const std::string fav = s.dir.makeDir("fav");
    testing_support::WriteWorkedExampleTree(fav);
    const std::string d = s.dir.makeDir("d");
    // The hard link and the symbolic link stand outside d, so the entry count of d covers the
    // pages and nothing that the test itself added.
    const std::string elsewhere = s.dir.makeDir("elsewhere");
    const struct {
        const char* layout;
        // One file under several spellings: a doubled slash with a dot, a way through "..", a hard
        // link and a symbolic link. A comparison of the path strings would let these through, so
        // the tool has to find out which file a path leads to.
        std::string exportPath;
        // Both states matter. An existing page can be compared as a file, while one still to be
        // written has to be recognised by its folder and its name.
        bool pagesThere; // the pages of an older run are in d
    } cases[] = {
        {"0", d + "/link.html", false},
        {"0", d + "/link.html", true},
        {"0", d + "//./link.html", false},
        {"0", s.dir / "elsewhere/../d/link.html", false},
        {"1", d + "/linkidx.html", false},
        {"2", d + "/frame.html", true},
        {"0", elsewhere + "/hard.html", true},   // a second name of the old list page
        {"1", elsewhere + "/symbolic.html", false}, // a link to where the index page goes
    };
    // Every row starts from a known state: the pages and both links of the row before are removed,
    // then the old pages are written again where the row asks for them.
    for (const auto& c : cases) {
        for (const char* page : {"link.html", "linkidx.html", "frame.html"}) {
            // The result is not looked at, because the file is often absent, as in the first row.
            std::remove((d + "/" + page).c_str());
            if (c.pagesThere)
                s.dir.writeFile(std::string("d/") + page, std::string("OLD ") + page);
        }
        // link and symlink fail when the new name exists, so both names must be gone before they
        // are made again.
        std::remove((elsewhere + "/hard.html").c_str());
        std::remove((elsewhere + "/symbolic.html").c_str());
        // A hard link needs an existing file. In the rows without old pages the call has to fail,
        // which also confirms that link.html was really removed.
        ASSERT_EQ(::link((d + "/link.html").c_str(), (elsewhere + "/hard.html").c_str()), c.pagesThere ? 0 : -1);
        // The target is relative to the folder of the link, so from elsewhere it leads to
        // d/linkidx.html. In the row that uses it no pages are there and the link dangles, so the
        // tool must follow it to a file that does not exist yet.
        ASSERT_EQ(::symlink("../d/linkidx.html", (elsewhere + "/symbolic.html").c_str()), 0);

        const Outcome o = Convert(s.Args({"--favorites", fav, "--out", d, "--layout", c.layout,
                                          "--export-bookmarks", c.exportPath}));
        EXPECT_EQ(o.exitCode, 64) << c.exportPath;
        EXPECT_EQ(o.err, "zelk-convert: " + c.exportPath + ": ページファイルと同じファイルには書き出せません。\n"
                             "詳しくは zelk-convert --help を見てください。\n");
        // Either the three old pages or nothing at all: the refusal comes before the tool creates
        // a file.
        EXPECT_EQ(EntryCount(d), c.pagesThere ? 3u : 0u) << c.exportPath;
        if (c.pagesThere) {
            // The count alone would not show a page that was replaced, so the old content is
            // checked as well.
            EXPECT_EQ(ReadFile(d + "/link.html"), "OLD link.html") << c.exportPath;
        }
    }
    // Another name in the same folder is no page.
    const Outcome o = Convert(s.Args({"--favorites", fav, "--out", d, "--layout", "1",
                                      "--export-bookmarks", d + "/link.htm"}));
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // The last row left d empty, so the entries are the three pages of layout 1 and the export.
    // Its name, link.htm, is link.html without the last letter, which a comparison of name
    // beginnings would take for the page.
    EXPECT_EQ(EntryCount(d), 4u);
}

TEST(ZelkConvertBookmarks, ExportWithoutOutWritesOnlyTheExport)
{
    Workspace s;
    const std::string fav = s.dir.makeDir("fav");
    testing_support::WriteWorkedExampleTree(fav);
    // The settings name an output folder: without --out it is not written.
    const std::string saved = s.dir.makeDir("saved");
    // Replaces the empty settings file that Args passes, so its path in s.ini stays valid.
    s.dir.writeFile("zelk.ini", "[ITEMS]\r\nSAVEDIR=" + saved + "\r\n");
    const std::string exported = s.dir / "bookmarks.html";
    Outcome o = Convert(s.Args({"--favorites", fav, "--export-bookmarks", exported}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "ブックマークファイルに書き出しました: " + exported + "\n");
    // A successful export is not enough here: the folder named in the settings must have stayed
    // empty.
    EXPECT_EQ(EntryCount(saved), 0u);
    const std::string text = ReadFile(exported);
    EXPECT_EQ(text.rfind("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n", 0), 0u);
    // The piece ends at the opening quote of the date, so the test asks for a date but does not
    // fix its value.
    EXPECT_NE(text.find("<DT><A HREF=\"mail.html\" ADD_DATE=\""), std::string::npos);

    // With --out both; --quiet says nothing.
    const std::string out = s.dir.makeDir("out");
    const std::string again = s.dir / "again.html";
    o = Convert(s.Args({"--favorites", fav, "--out", out, "--export-bookmarks", again, "--quiet"}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadFile(out + "/link.html"), testing_support::ExpectedListPage());
    // The same bytes as the export made without --out, dates included, so writing pages in the
    // same run has no effect on the export.
    EXPECT_EQ(ReadFile(again), text);
}

TEST(ZelkConvertBookmarks, ExportedAndReadBackGivesTheSamePages)
{
    Workspace s;
    const std::string fav = s.dir.makeDir("fav");
    // Names that are easily damaged on the way through HTML: an ampersand with apostrophes, a
    // folder that begins with a space, an accented letter, folders within folders, and an address
    // that contains quotes. A space trimmed or a character escaped twice would change the pages.
    s.WriteFavorites({{"Top.url", "top.html"},
                      {"ニュース/Q&A '今日'.url", "https://news.example.jp/list?cat=1&page=2"},
                      {" Sub/x.url", "x.html"},
                      {"Tools/Web/Café.url", "https://xn--caf-dma.example/"},
                      {"Tools/ソフト/表.url", "javascript:alert('表')"}},
                     fav);
    const std::string exported = s.dir / "bookmarks.html";
    Outcome o = Convert(s.Args({"--favorites", fav, "--export-bookmarks", exported}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The export is made once and read back for each layout. The direct pages are made afresh from
    // the folder, so both sides differ in the source alone.
    for (const char* layout : {"0", "1", "2"}) {
        const std::string direct = s.dir.makeDir(std::string("direct") + layout);
        const std::string roundTrip = s.dir.makeDir(std::string("round") + layout);
        o = Convert(s.Args({"--favorites", fav, "--out", direct, "--layout", layout}));
        ASSERT_EQ(o.exitCode, 0) << o.err;
        o = Convert(s.Args({"--bookmarks", exported, "--out", roundTrip, "--layout", layout}));
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(s.Pages(roundTrip), s.Pages(direct)) << "layout " << layout;
    }
    // A bookmark file exported again is the same file.
    const std::string twice = s.dir / "twice.html";
    o = Convert(s.Args({"--bookmarks", exported, "--export-bookmarks", twice}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The first export came from a Favorites folder and the second from a bookmark file. Equal
    // bytes mean that the reader keeps everything the writer puts out.
    EXPECT_EQ(ReadFile(twice), ReadFile(exported));
}

// The first export need not look like the browser's own file. What must hold is that exporting the
// export changes nothing, that certain pieces survive, and that both files give the same pages.
TEST(ZelkConvertBookmarks, ABrowsersOwnFileExportedAndExportedAgainIsTheSameFile)
{
    const std::string data = ZELK_TEST_DATA;
    struct Case {
        std::string file;
        std::vector<std::string> pieces; // in the export
    };
    // The pieces cover the special folders, an empty folder, a slash inside a folder name, a
    // separator, a long title, and a title that itself contains "&amp;". The last must appear as
    // "&amp;amp;", its ampersand escaped once more.
    const std::vector<Case> cases = {
        {data + "/firefox/bookmarks.html",
         {"PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks Toolbar</H3>",
          "UNFILED_BOOKMARKS_FOLDER=\"true\">Other Bookmarks</H3>",
          ">空フォルダ</H3>\n<DL><p>\n</DL><p>\n", ">A/B フォルダ</H3>", "<HR>\n"}},
        {data + "/chromium/Bookmarks",
         {">空フォルダ</H3>\n<DL><p>\n</DL><p>\n", ">A/B フォルダ</H3>",
          ">ab" + std::string(
                      "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀")
              + "</A>",
          ">한국어 제목</A>", ">HTML の &amp;amp; と &amp;lt; の書き方</A>"}},
    };
    for (const Case& c : cases) {
        Workspace s;
        const std::string once = s.dir / "once.html";
        const std::string twice = s.dir / "twice.html";
        // From the browser's own format to the export; the next run reads that export and writes
        // it again.
        Outcome o = Convert(s.Args({"--bookmarks", c.file, "--export-bookmarks", once}));
        ASSERT_EQ(o.exitCode, 0) << o.err;
        o = Convert(s.Args({"--bookmarks", once, "--export-bookmarks", twice}));
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const std::string text = ReadFile(once);
        EXPECT_EQ(ReadFile(twice), text) << c.file;
        // The pieces are looked for without the lines' indentation.
        std::string flat;
        // Drops the spaces at the start of a line and shrinks a run of spaces to one. In "\n
        // <DL>" the first space follows a line break and is left out, so flat still ends in the
        // line break and the other three go the same way. The pieces can then be written without
        // regard to how deep they are nested.
        for (std::size_t at = 0; at < text.size(); ++at)
            if (text[at] != ' ' || (!flat.empty() && flat.back() != '\n' && flat.back() != ' '))
                flat += text[at];
        for (const std::string& piece : c.pieces)
            EXPECT_NE(flat.find(piece), std::string::npos) << piece << "\n" << text;
        // The pages of the export are those of the file.
        for (const char* order : {"--file-order", "--quiet"}) {
            // The loop passes one option each time. --quiet stands for the normal, sorted order,
            // as it silences messages and leaves the pages as they are. The option also becomes
            // part of the folder names, so the two rounds do not share an output folder.
            const std::string fromFile = s.dir.makeDir(std::string("file") + order);
            const std::string fromExport = s.dir.makeDir(std::string("export") + order);
            o = Convert(s.Args({"--bookmarks", c.file, "--out", fromFile, "--layout", "1", order}));
            ASSERT_EQ(o.exitCode, 0) << o.err;
            o = Convert(s.Args({"--bookmarks", once, "--out", fromExport, "--layout", "1", order}));
            ASSERT_EQ(o.exitCode, 0) << o.err;
            EXPECT_EQ(s.Pages(fromExport), s.Pages(fromFile)) << c.file << " " << order;
        }
    }
}

TEST(ZelkConvertBookmarks, AFavoritesFolderExportedKeepsItsEmptyFoldersWholeTitlesAndToolbar)
{
    Workspace s;
    const std::string fav = s.dir.makeDir("fav");
    // 60 emoji of 4 bytes make 240 bytes, 244 with ".url", which still fits into the 255 bytes
    // that common Linux file systems allow for a file name.
    std::string emoji;
    for (int i = 0; i < 60; ++i)
        emoji += "😀";
    // The folder called Links is the one expected to become the browser's toolbar. The name
    // "&#9731;" reads like a character reference but is plain text, so the export has to escape
    // its ampersand.
    s.WriteFavorites({{"Top.url", "https://top.example/"},
                      {"Links/Bar.url", "https://bar.example/"},
                      {"&#9731;/" + emoji + ".url", "https://emoji.example/"}},
                     fav);
    // WriteFavorites creates folders for links only, so the folder without any is added by hand.
    s.dir.makeDir("fav/Empty");
    const std::string out = s.dir.makeDir("out");
    const std::string exported = s.dir / "bookmarks.html";
    Outcome o = Convert(s.Args({"--favorites", fav, "--out", out, "--export-bookmarks", exported}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string text = ReadFile(exported);
    // These pieces contain the indentation of the export, four spaces for a folder in the
    // outermost list, unlike those of the test before, which are compared without it.
    for (const std::string& piece : {std::string(">&amp;#9731;</H3>"), ">" + emoji + "</A>",
                                     std::string("\">Empty</H3>\n    <DL><p>\n    </DL><p>\n"),
                                     std::string(" PERSONAL_TOOLBAR_FOLDER=\"true\">Links</H3>")})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // The pages themselves are those of a run without the export.
    const std::string alone = s.dir.makeDir("alone");
    o = Convert(s.Args({"--favorites", fav, "--out", alone}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Empty folders and whole titles are kept for the export's sake. Asking for an export must not
    // let them change the pages of the same run.
    EXPECT_EQ(s.Pages(out), s.Pages(alone));
    // On the page a title is cut at 255 bytes; in the export it is whole.
    EXPECT_EQ(ReadFile(out + "/link.html").find(emoji), std::string::npos);
}

// The folders and links of an HTML file as Chromium's DOM holds them, read by
// a script appended to the file: one "folder/sub|title|href" line per link,
// in document order, and the number of <A> in the whole document.
const char* const kDomReader = R"js(
<script>
(function () {
  const lines = [];
  function walk(dl, path) {
    for (const dt of dl.children) {
      if (dt.tagName !== 'DT') continue;
      const a = dt.querySelector(':scope > a');
      if (a) lines.push(path.join('/') + '|' + a.textContent + '|' + a.getAttribute('href'));
      const h3 = dt.querySelector(':scope > h3');
      const sub = dt.querySelector(':scope > dl');
      if (h3 && sub) walk(sub, path.concat([h3.textContent]));
    }
  }
  walk(document.querySelector('body > dl'), []);
  lines.push('count=' + document.querySelectorAll('a').length);
  const out = document.createElement('pre');
  out.id = 'zelk-dom';
  out.textContent = lines.map(encodeURIComponent).join(' ');
  document.body.appendChild(out);
})();
</script>
)js";


TEST(ZelkConvertBookmarks, StandardInputCutFilesAndNamesThatCommandTheTerminal)
{
    Workspace s;
    const std::string out = s.dir.makeDir("out");
    // One folder with 100 numbered links, so that the number of a link tells how far a reader has
    // come.
    std::string whole = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>F</H3>\n<DL><p>\n";
    for (int i = 0; i < 100; ++i)
        whole += "<DT><A HREF=\"http://example.com/" + std::to_string(i) + "\">link " + std::to_string(i)
                 + "</A>\n";
    whole += "</DL><p>\n</DL><p>\n";

    // "-": the bookmark file on standard input, read to its end.
    const std::string file = s.dir.writeFile("whole.html", whole);
    testing_support::ConvertSetup fromStdin;
    // Runs in the child process, where putting the file in place of standard input leaves the
    // test's own input alone. The path is captured by reference, so file has to outlive the
    // RunConvert call below.
    fromStdin.inChild = [&file] {
        const int fd = ::open(file.c_str(), O_RDONLY);
        ::dup2(fd, STDIN_FILENO);
    };
    Outcome o = testing_support::RunConvert(s.Args({"--bookmarks", "-", "--out", out}), fromStdin);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Link 99 is the last of the file. Finding it shows that the input was read to the end and not
    // just as far as a first block.
    EXPECT_NE(ReadFile(out + "/link.html").find("http://example.com/99"), std::string::npos);

    // A file cut short: what it holds is converted, and the user is told.
    const std::string cut = s.dir.writeFile("cut.html", whole.substr(0, 3000));
    o = Convert(s.Args({"--bookmarks", cut, "--out", out}));
    // A cut file is not an error: the exit code stays 0 and the message is marked as a warning.
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.rfind("zelk-convert: 警告: " + cut + ": ファイルが途中で終わっています", 0), 0u) << o.err;

    // A name that holds terminal commands is printed with them written out.
    const std::string hostile = s.dir.writeFile("bm\x1B]0;owned\x07.html", "not bookmarks\n");
    o = Convert(s.Args({"--bookmarks", hostile, "--out", out}));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err.find('\x1B'), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\x07'), std::string::npos) << o.err;
    // The two control bytes appear as the four characters \x1B and \x07. Together with the two
    // checks above, this shows that they were written out and not just dropped.
    EXPECT_NE(o.err.find("bm\\x1B]0;owned\\x07"), std::string::npos) << o.err;
}

// What a browser makes of `page` once the script appended to it has run:
// the words that the script put into its "zelk-dom" block, each decoded.
// `extra`: more of the browser's options.
std::vector<std::string> DomLines(const std::string& chromium, const std::string& page,
                                  const std::string& profile, const std::vector<std::string>& extra = {})
{
    // The scripts join their lines with spaces after encodeURIComponent has turned the spaces
    // inside them into %20, so taking the words apart cannot split a title.
    return testing_support::HeadlessDom(chromium, page, profile, extra);
}

// Reads a link list page as a browser shows it: each heading's anchor name
// and text, each link's text and address, the friend link and TOP left out.
const char* const kPageReader = R"js(
<script>
(function () {
  const lines = [];
  for (const a of document.querySelectorAll('a')) {
    if (a.hasAttribute('name')) lines.push('#' + a.getAttribute('name') + '|' + a.textContent);
    else lines.push(a.textContent + '|' + a.getAttribute('href'));
  }
  const out = document.createElement('pre');
  out.id = 'zelk-dom';
  out.textContent = lines.slice(1, -2).map(encodeURIComponent).join(' ');
  document.body.appendChild(out);
})();
</script>
)js";

TEST(ZelkConvertPages, ABrowserShowsTitlesAndAddressesWithAmpersandsAsTheyAre)
{
    const std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): the pages are "
                        "not checked in a browser";
    Workspace s;
    // The parameter names begin like &reg, &sect, &para and &copy, which HTML knows as references
    // even without a semicolon. An address whose ampersands are mishandled can therefore come out
    // with a symbol in it.
    const std::string search = "http://example.jp/search?lang=ja&region=kanto&section=2&param=x&copy=1";
    const std::string fav = s.dir.makeDir("fav");
    // The second title in R&D has a real é followed by the literal text "&#233;". On the page the
    // first becomes a reference and the second must not be read as one.
    s.WriteFavorites({{"Q&A.url", search},
                      {"R&D/&hearts; love.url", "http://h.example/?a=1&b=2"},
                      {"R&D/caf\xC3\xA9 &#233;.url", "http://c.example/?x&y"}},
                     fav);
    // The same three links as a browser would export them, each ampersand of the plain text
    // written as "&amp;". Once read they have to equal the names in the Favorites folder, so one
    // expected result serves for both sources.
    const std::string bookmarks = s.dir.writeFile(
        "bookmarks.html",
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
        "charset=UTF-8\">\n<DL><p>\n"
        "<DT><A HREF=\"http://example.jp/search?lang=ja&amp;region=kanto&amp;section=2&amp;param=x&amp;"
        "copy=1\">Q&amp;A</A>\n"
        "<DT><H3>R&amp;D</H3>\n<DL><p>\n"
        "<DT><A HREF=\"http://h.example/?a=1&amp;b=2\">&amp;hearts; love</A>\n"
        "<DT><A HREF=\"http://c.example/?x&amp;y\">caf\xC3\xA9 &amp;#233;</A>\n"
        "</DL><p>\n</DL><p>\n");
    // One list for both sources: the link outside any folder comes first, then the heading of the
    // folder, then its links in sorted order.
    const std::vector<std::string> shown = {
        "Q&A|" + search,
        "#R&D|R&D",
        "&hearts; love|http://h.example/?a=1&b=2",
        "café &#233;|http://c.example/?x&y",
    };
    for (const std::vector<std::string>& source :
         {std::vector<std::string>{"--favorites", fav}, std::vector<std::string>{"--bookmarks", bookmarks}}) {
        // The option without its two dashes tells the sources apart, which gives out-favorites and
        // out-bookmarks.
        const std::string out = s.dir / ("out-" + source[0].substr(2));
        std::filesystem::create_directory(out);
        std::vector<std::string> args = source;
        args.insert(args.end(), {"--out", out, "--layout", "0"});
        const Outcome o = Convert(s.Args(args));
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const std::string list = ReadFile(out + "/link.html");
        // Text that reads like a reference is text; the only reference is
        // the writer's own, for the character Shift-JIS lacks.
        EXPECT_NE(list.find(">&amp;hearts; love</A>"), std::string::npos) << source[0];
        // The é is written by the tool as "&#233;", while the text "&#233;" from the title has its
        // ampersand escaped and becomes "&amp;#233;". Both forms stand side by side, so mixing
        // them up would show here.
        EXPECT_NE(list.find("caf&#233; &amp;#233;</A>"), std::string::npos) << source[0];
        // The script goes into a copy under another name, behind the end of the page, so the
        // anchors it looks for have already been parsed when it runs.
        const std::string page = s.dir.writeFile("check-" + source[0].substr(2) + ".html",
                                                 list + kPageReader);
        EXPECT_EQ(DomLines(chromium, page, s.dir / "profile"), shown) << source[0];
    }
}

// Reads a page as a browser shows it: its title, then each <A>: a heading's
// anchor name and text as "#name|text", a link's text and address as
// "text|href".
const char* const kShownReader = R"js(
<script>
(function () {
  const lines = ['title=' + document.title];
  for (const a of document.querySelectorAll('a')) {
    if (a.hasAttribute('name')) lines.push('#' + a.getAttribute('name') + '|' + a.textContent);
    else lines.push(a.textContent + '|' + a.getAttribute('href'));
  }
  const out = document.createElement('pre');
  out.id = 'zelk-dom';
  out.textContent = lines.map(encodeURIComponent).join(' ');
  document.body.appendChild(out);
})();
</script>
)js";

// Repeats whole byte sequences, so text that holds complete UTF-8 characters stays valid. With
// times 0 the result is empty.
std::string Repeat(std::string_view text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Text in an HTML attribute or element, as browsers export it (the controls
// as they are, as Firefox writes them).
std::string HtmlText(std::string_view text)
{
    std::string out;
    // Looks at each byte of the input once and never at its own output, so an ampersand it has
    // written is not escaped again: "&<" becomes "&amp;&lt;". Bytes of multi-byte characters pass
    // unchanged.
    for (const char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

// Returns the string with its enclosing quotes, so the callers put the result straight behind a
// colon.
std::string JsonText(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The titles and addresses of the table, each through every source, shown in
// a browser as the source holds them.
struct ShownCase {
    // Doubles as a file name in the Favorites source, so it may not contain a slash and must fit
    // into a file name together with ".url".
    std::string title;
    std::string url;
    std::string shown; // the title as the page shows it: the controls HTML cannot carry left out
};

// The table is written with an empty third field wherever the page shows the title unchanged. The
// loop at the end fills those in, so the caller can use shown without looking at title.
std::vector<ShownCase> ShownCases()
{
    // The three long titles come to 240 bytes each: 80 times 3, 40 times 6 and 30 times 8. With
    // ".url" that is 244, within the limit for file names.
    std::vector<ShownCase> cases = {
        // Text that looks like a reference.
        {"&amp; &lt;b&gt; x", "https://example.com/?a=1&amp;c=3", ""},
        {"caf\xC3\xA9 &#233; &hearts; \"q\" <i>", "https://example.com/?lang=ja&region=1&copy=2", ""},
        // Emoji sequences: joined, with a variation selector, a subdivision flag.
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6 family",
         "https://example.com/family", ""},
        {"\xE2\x9D\xA4\xEF\xB8\x8F heart", "https://example.com/heart", ""},
        {"\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3\xF3\xA0\x81\xB4\xF3\xA0\x81\xBF"
         " flag",
         "https://example.com/flag", ""},
        // Right-to-left marks, an override, an isolate; zero-width characters.
        {"\xE2\x80\x8F\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA\xE2\x80\x8E and \xE2\x80\xAEover\xE2\x80\xAC \xE2\x81\xA7iso\xE2\x81\xA9",
         "https://example.com/rtl", ""},
        {"zero\xE2\x80\x8Bwidth\xE2\x80\x8Cnon\xE2\x80\x8Djoiner", "https://example.com/zw", ""},
        // Control characters: kept by every reader, left out of the page.
        {"ctrl\x01x\x1Fy", "https://example.com/ctrl", "ctrlxy"},
        // Long titles in several scripts, whole (a file name holds no more
        // than 255 bytes, under the shortcut title's cut).
        {Repeat("\xE3\x81\x82", 80), "https://example.jp/long-ja", ""},
        {Repeat("\xED\x95\x9C\xEA\xB5\xAD", 40), "https://example.kr/long-ko", ""},
        {Repeat("\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", 30), "https://example.com/long-ar", ""},
        // A Japanese address, markup characters in it.
        {"\xE5\xA4\xA9\xE6\xB0\x97", "https://\xE4\xBE\x8B\xE3\x81\x88.jp/\xE3\x83\x91\xE3\x82\xB9?q=\xE6\x97\xA5&x=<y>",
         ""},
    };
    for (ShownCase& c : cases)
        if (c.shown.empty())
            c.shown = c.title;
    return cases;
}

// The folder every link of the table stands in.
const std::string kShownFolder = "\xE8\xA1\xA8 & <\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88> \"q\"";

// One table is written out in five forms: a Favorites folder, a Netscape file, the browsers' two
// JSON formats and a Places database. All five must give the same lines in the browser, so an
// error in a single reader stands out by its source's name.
TEST(ZelkConvertPages, EveryTitleAndAddressShowsInABrowserAsTheSourceHoldsIt)
{
    const std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): the pages are "
                        "not checked in a browser";
    Workspace s;
    const std::vector<ShownCase> cases = ShownCases();

    // The same table as each source holds it.
    std::vector<std::pair<std::string, std::vector<std::string>>> sources;
    const std::string fav = s.dir.makeDir("fav");
    testing_support::ShortcutTree shortcuts;
    // The title goes into the file name and the address into the file, so in this source the two
    // reach the tool by different ways.
    for (const ShownCase& c : cases)
        shortcuts.push_back({kShownFolder + "/" + c.title + ".url", c.url});
    s.WriteFavorites(shortcuts, fav);
    sources.push_back({"favorites", {"--favorites", fav}});

    std::string netscape = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
                           "CONTENT=\"text/html; charset=UTF-8\">\n<DL><p>\n<DT><H3>"
                           + HtmlText(kShownFolder) + "</H3>\n<DL><p>\n";
    for (const ShownCase& c : cases)
        netscape += "<DT><A HREF=\"" + HtmlText(c.url) + "\">" + HtmlText(c.title) + "</A>\n";
    netscape += "</DL><p>\n</DL><p>\n";
    sources.push_back({"netscape", {"--bookmarks", s.dir.writeFile("bookmarks.html", netscape)}});

    // The folder stands under "other" and the toolbar is empty. The heading expected below is that
    // of the folder alone, so the root folders of the file must not turn into headings.
    std::string chromiumFile = "{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"name\": \"Bar\", "
                               "\"children\": []}, \"other\": {\"type\": \"folder\", \"name\": \"Other\", "
                               "\"children\": [{\"type\": \"folder\", \"name\": "
                               + JsonText(kShownFolder) + ", \"children\": [";
    // Here the folder lies in the menu folder below the root. As with the file above, neither of
    // the two may show up as a heading.
    std::string backup = "{\"guid\": \"root________\", \"title\": \"\", \"type\": \"text/x-moz-place-container\", "
                         "\"root\": \"placesRoot\", \"children\": [{\"guid\": \"menu________\", \"title\": \"menu\", "
                         "\"type\": \"text/x-moz-place-container\", \"root\": \"bookmarksMenuFolder\", "
                         "\"children\": [{\"title\": "
                         + JsonText(kShownFolder) + ", \"type\": \"text/x-moz-place-container\", \"children\": [";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // JSON allows no comma after the last element, so it is put in front of each one but the
        // first.
        const std::string comma = i == 0 ? "" : ", ";
        chromiumFile += comma + "{\"type\": \"url\", \"name\": " + JsonText(cases[i].title)
                        + ", \"url\": " + JsonText(cases[i].url) + "}";
        backup += comma + "{\"type\": \"text/x-moz-place\", \"title\": " + JsonText(cases[i].title)
                  + ", \"uri\": " + JsonText(cases[i].url) + "}";
    }
    // Closes, from the inside out, the folder, "Other" and "roots". The version follows as a
    // member of the outermost object.
    chromiumFile += "]}]}}, \"version\": 1}\n";
    backup += "]}]}]}\n";
    sources.push_back({"chromium", {"--bookmarks", s.dir.writeFile("Bookmarks", chromiumFile)}});
    sources.push_back({"backup", {"--bookmarks", s.dir.writeFile("bookmarks-2026-12-17.json", backup)}});

    const std::string places = s.dir / "places.sqlite";
    {
        // The block ends with the database closed, so the tool finds a finished file that nobody
        // else holds open.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(places.c_str(), &db), SQLITE_OK);
        testing_support::Exec(db, testing_support::kPlacesTables);
        // Runs one INSERT. The two numbers are bound to ?1 and ?2 and the texts from ?3 on, so the
        // statements may use a parameter more than once or in another order. A failed ASSERT in
        // here leaves the lambda, not the test.
        const auto insert = [db](const char* sql, const std::vector<std::string>& texts, std::int64_t a, std::int64_t b) {
            sqlite3_stmt* statement = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_bind_int64(statement, 1, a);
            sqlite3_bind_int64(statement, 2, b);
            // The length is passed in bytes, so the text needs no closing null to be found.
            // SQLITE_TRANSIENT makes SQLite take its own copy.
            for (std::size_t i = 0; i < texts.size(); ++i)
                sqlite3_bind_text(statement, static_cast<int>(i + 3), texts[i].data(), static_cast<int>(texts[i].size()),
                                  SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
            // sqlite3_close refuses to close a connection that still has open statements, so each
            // one is finalised right after its use.
            sqlite3_finalize(statement);
        };
        // The folder gets the id 3, below parent 2; the links that follow name 3 as their parent.
        insert("INSERT INTO moz_bookmarks (id, type, parent, position, title, guid, dateAdded, lastModified)"
               " VALUES (?1, 2, 2, ?2, ?3, 'folder______', 0, 0)",
               {kShownFolder}, 3, 0);
        // A link takes two rows: the address in moz_places and the title in moz_bookmarks, joined
        // by fk. For i = 0 that is place 1 and bookmark 11 at position 0, for i = 11 place 12 and
        // bookmark 22 at position 11. The added 10 keeps the bookmark ids clear of the folder's id
        // 3.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto n = static_cast<std::int64_t>(i);
            insert("INSERT INTO moz_places (id, url, guid) VALUES (?1, ?3, 'p' || ?2)", {cases[i].url}, n + 1, n);
            insert("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid, dateAdded, lastModified)"
                   " VALUES (?1 + 10, 1, ?1, 3, ?2, ?3, 'b' || ?1, 0, 0)",
                   {cases[i].title}, n + 1, n);
        }
        sqlite3_close(db);
    }
    sources.push_back({"places", {"--bookmarks", places}});

    // What a browser shows: the page's title, the heading of the folder, the
    // links in the sorted order of the list, each text and address exactly.
    std::vector<std::string> links;
    for (const ShownCase& c : cases)
        links.push_back(c.shown + "|" + c.url);
    // Both sides are sorted by their bytes before they are compared. The test thus fixes which
    // links are shown, and with which text and address, but not their order on the page.
    std::sort(links.begin(), links.end());
    for (const auto& [name, source] : sources) {
        const std::string out = s.dir.makeDir("out-" + name);
        std::vector<std::string> args = source;
        args.insert(args.end(), {"--out", out, "--layout", "0"});
        const Outcome o = Convert(s.Args(args));
        ASSERT_EQ(o.exitCode, 0) << name << o.err;
        const std::string page = s.dir.writeFile("shown-" + name + ".html", ReadFile(out + "/link.html") + kShownReader);
        std::vector<std::string> lines = DomLines(chromium, page, s.dir / "profile");
        // Title, TOP and the folder's heading stand before the links and two more anchors after
        // them, which makes five lines beside the table. This has to be an ASSERT, as the lines
        // are then accessed by index and by offsets from both ends.
        ASSERT_EQ(lines.size(), cases.size() + 5) << name << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0], "title=\xE3\x81\x8A\xE6\xB0\x97\xE3\x81\xAB\xE5\x85\xA5\xE3\x82\x8A") << name;
        EXPECT_EQ(lines[1], "#TOP|TOP") << name;
        EXPECT_EQ(lines[2], "#" + kShownFolder + "|" + kShownFolder) << name;
        // Cuts off the three lines checked above and the two anchors at the foot of the page, so
        // that the links alone are left.
        std::vector<std::string> shown(lines.begin() + 3, lines.end() - 2);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, links) << name;
    }
}

// Reads a frame page once its frames have loaded, as a browser shows them:
// its title, then each <A> of each frame as kShownReader reads them. It
// stands in the head, where a frame page may hold a script.
const char* const kFramesReader = R"js(
<script>
window.addEventListener('load', function () {
  const lines = ['title=' + document.title];
  for (let i = 0; i < window.frames.length; ++i) {
    for (const a of window.frames[i].document.querySelectorAll('a')) {
      if (a.hasAttribute('name')) lines.push('#' + a.getAttribute('name') + '|' + a.textContent);
      else lines.push(a.textContent + '|' + a.getAttribute('href'));
    }
  }
  const out = document.createElement('pre');
  out.id = 'zelk-dom';
  out.textContent = lines.map(encodeURIComponent).join(' ');
  document.documentElement.appendChild(out);
});
</script>
)js";

// Pages that are ASCII but for their titles and a Japanese heading: without
// the charset line a browser guesses the frame page's encoding from its few
// Japanese bytes, guesses wrong, and its frames take that encoding over.
TEST(ZelkConvertPages, JapaneseHeadingsOfAMostlyAsciiPageShowInABrowser)
{
    const std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): the pages are "
                        "not checked in a browser";
    Workspace s;
    // No friend link: its Japanese would help the browser's guess.
    s.dir.writeFile("zelk.ini", "[ITEMS]\r\nFRIENDLINKS=0\r\n");
    const std::string fav = s.dir.makeDir("fav");
    const std::string news = "\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9";
    // Apart from the page titles, one folder name is the only Japanese text. The other names and
    // the addresses are ASCII, which gives a browser little to guess an encoding from.
    s.WriteFavorites({{news + "/News.url", "https://news.example/"},
                      {"Tools/E1.url", "https://t.example/1"},
                      {"Tools/E2.url", "https://t.example/2"}},
                     fav);
    const std::string out = s.dir.makeDir("out");
    const Outcome o = Convert(s.Args({"--favorites", fav, "--out", out, "--layout", "1"}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    std::string frame = ReadFile(out + "/frame.html");
    // The reader has to go into the head, since a frameset takes the place of the body. Should the
    // tag be missing, the ASSERT prints the page instead of inserting at an invalid position.
    const std::size_t head = frame.find("</HEAD>");
    ASSERT_NE(head, std::string::npos) << frame;
    frame.insert(head, kFramesReader);
    // Written into the output folder itself, because the frames name their pages by relative
    // addresses that resolve from there. Browsers treat files as foreign to each other, so the run
    // below also needs the option that lets the script look into the frames.
    const std::string page = s.dir.writeFile("out/check.html", frame);
    // The frames are read once they have loaded: in the browser's virtual
    // time, which runs on only when nothing is loading.
    const std::vector<std::string> lines = DomLines(
        chromium, page, s.dir / "profile", {"--allow-file-access-from-files", "--virtual-time-budget=10000"});
    const std::string title = "title=\xE3\x81\x8A\xE6\xB0\x97\xE3\x81\xAB\xE5\x85\xA5\xE3\x82\x8A";
    // The order is that of the frames: first the index, whose entries lead to link.html and an
    // anchor, then the list with the anchors themselves. A wrongly guessed encoding would change
    // the Japanese names in both.
    EXPECT_EQ(lines, (std::vector<std::string>{title, "TOP|link.html#TOP", "Tools|link.html#Tools",
                                               news + "|link.html#" + news, "#TOP|TOP", "#Tools|Tools",
                                               "E1|https://t.example/1", "E2|https://t.example/2",
                                               "#" + news + "|" + news, "News|https://news.example/"}));
}

TEST(ZelkConvertBookmarks, ABrowserReadsTheExportWithItsFoldersAndLinks)
{
    const std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): the export is not "
                        "checked in a browser";
    Workspace s;
    const std::string fav = s.dir.makeDir("fav");
    // The tree has a link outside any folder, a folder within a folder, and a title with quotes
    // and angle brackets that would break the markup if it were not escaped.
    s.WriteFavorites({{"Top.url", "https://top.example/"},
                      {"ニュース/Q&A \"今日\" <1>.url", "https://news.example.jp/list?cat=1&page=2"},
                      {"Tools/Editor.url", "https://tools.example/editor"},
                      {"Tools/Web/Mail.url", "https://mail.example/"},
                      {"Tools/Web/Café.url", "javascript:alert('x')"},
                      {"Links/News.url", "https://news.example/"}},
                     fav);
    const std::string exported = s.dir / "bookmarks.html";
    const Outcome o = Convert(s.Args({"--favorites", fav, "--export-bookmarks", exported}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The script is added to a copy, and the export itself stays as the tool wrote it.
    const std::string page = s.dir.writeFile("check.html", ReadFile(exported) + kDomReader);

    // The walk goes down from list to list, so a link appears under its folder only if the browser
    // nested the lists as meant. The closing count covers the anchors of the whole document: a
    // link that ended up outside the lists would be absent from the walk but still counted, and
    // the two would disagree.
    const std::vector<std::string> lines = DomLines(chromium, page, s.dir / "profile");
    // The list order of the Favorites folder, each link under its folder.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "|Top|https://top.example/",
                         "Links|News|https://news.example/",
                         "Tools|Editor|https://tools.example/editor",
                         "Tools/Web|Café|javascript:alert('x')",
                         "Tools/Web|Mail|https://mail.example/",
                         "ニュース|Q&A \"今日\" <1>|https://news.example.jp/list?cat=1&page=2",
                         "count=6",
                     }));
}

} // namespace
