/*
 * Runs whole conversions through pages::Run and pages::Rerun on real temporary folders and checks
 * the written pages, the returned error and the reported stages and percentages. The typical case
 * builds a ConversionRun, puts shortcuts below its "fav" folder, changes the request where needed,
 * converts, and reads the result back from "out". An observer passed to the run collects what is
 * reported and can ask it to stop. Expected page text is often put together with the fragment
 * builders, so those cases test order and grouping rather than markup. The Rerun cases also carry
 * a Kept object from one run to the next.
 */
#include "pages/Conversion.h"

#include "pages/ScanList.h"
#include "pages/Fragments.h"
#include "pages/PageFiles.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"
#include "support/ErrorPrinting.h"
#include "support/Settings.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"
#include "pages/Maker.h"
#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace {

using errors::Kind;
using pages::RunStage;
using pages::Request;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::ShortcutFile;
using testing_support::TempDir;
using testing_support::Sjis;

// Records everything the run reports; stops after `stopAfter` entries.
class Recorder : public pages::RunObserver {
public:
    // Stages in the order they were entered. The refusal tests take an empty list as proof that
    // the run ended before it began to scan.
    std::vector<RunStage> stages;
    std::vector<int> progress;
    int entries = 0;
    // The default of -1 never matches, because entries starts at 0 and grows, so a plain Recorder
    // lets the run finish.
    int stopAfter = -1;

    void EnterStage(RunStage stage) override { stages.push_back(stage); }
    void Progress(int percent) override
    {
        progress.push_back(percent);
        ++entries;
    }
    // True while the count equals stopAfter exactly. With stopAfter 2 the run may report two
    // percentages, and the next time it asks it is told to stop.
    bool Stopping() override { return entries == stopAfter; }
};

// A Favorites folder "fav" and an output folder "out" in a temporary folder.
struct ConversionRun {
    // Declared first so that it is destroyed last: the temporary folder outlasts the members whose
    // paths lead into it.
    TempDir dir;
    Request r;
    // Filled once in the constructor. A test that changes r afterwards must not expect s to
    // follow.
    pages::PageSettings s;
    pages::ScanList list;
    Recorder observer;

    // Layout 0 gives the list page alone; 1 and 2 add an index page and a frame page. Both folders
    // are made before the request that names them.
    explicit ConversionRun(int layout = 0)
    {
        dir.makeDir("fav");
        dir.makeDir("out");
        r = testing_support::DefaultRequest(layout, dir / "out", dir / "fav");
        s = pages::PageSettingsOf(r);
    }
    // The path is relative to "fav" and may name folders that do not exist yet, such as
    // "Tools/a.url"; the tests rely on writeFile to make them.
    void Shortcut(const std::string& relative, const std::string& url)
    {
        dir.writeFile("fav/" + relative, ShortcutFile(url));
    }
    // Can be called again after changing r or the files. The observer is not reset in between, so
    // its stages and percentages add up over the calls. Tests with an observer of their own call
    // pages::Run directly instead.
    errors::Error Convert() { return pages::Run(r, list, observer); }
    std::string Out(const std::string& name) const { return ReadFile(dir / ("out/" + name)); }
    std::size_t OutCount() const { return testing_support::EntryCount(dir / "out"); }
};

// The link list page text between the TOP heading and the friend-link section.
std::string ListBody(const std::string& page)
{
    // Expects a page holding both markers. The search result is moved past the TOP heading, so the
    // returned text begins with the first link or folder heading.
    const std::string top = "TOP</A></FONT></B><BR>\r\n";
    const std::size_t start = page.find(top) + top.size();
    // Folder headings begin with the same tags, so the marker has to run on into the anchor's name
    // to find the friend-link section and not the first folder.
    const std::size_t end = page.find(Sjis("<BR><HR><B><FONT COLOR=\"#000000\"><A NAME=\"その他"));
    return page.substr(start, end - start);
}

// The index page's entries between the TOP entry and the friend-link entry.
std::string IndexBody(const std::string& page)
{
    // 14 is the length of the searched text: 3 for TOP, 4 for the closing A tag and 7 for the
    // closing FONT tag.
    const std::size_t start = page.find("TOP</A></FONT>") + 14;
    // Goes on to the end of the line, because a side index entry has a BR after the FONT tag and a
    // top index entry has none.
    const std::size_t afterTop = page.find("\r\n", start) + 2;
    // Searches backwards from the friend-link text to the line break that ends the entry before
    // it; the 2 added below keeps that break in the result. With no folder entries this is the
    // break after TOP, and the result is empty.
    std::size_t end = page.rfind("\r\n", page.find(Sjis("その他のお友達リンク")));
    return page.substr(afterTop, end + 2 - afterTop);
}

// Fixes the rounding of the percentages by themselves; a later case checks that a real run reports
// the same numbers.
TEST(Progress, SinglePrecisionRule)
{
    const auto sequence = [](std::size_t n) {
        std::vector<int> out;
        for (std::size_t k = 1; k <= n; ++k)
            out.push_back(pages::ProgressPercent(k, n));
        return out;
    };
    // The single-precision numbers nearest to 0.7 and 0.9 lie just below them, so dropping the
    // fraction gives 69 and 89. Those nearest to 0.3 and 0.6 lie just above and give 30 and 60.
    // Tidying this to exact arithmetic would change the expected sequence.
    EXPECT_EQ(sequence(10), (std::vector<int>{10, 20, 30, 40, 50, 60, 69, 80, 89, 100}));
    // Two of three is 66.67 percent and must give 66: the fraction is cut off, not rounded.
    EXPECT_EQ(sequence(3), (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(sequence(4), (std::vector<int>{25, 50, 75, 100}));
    // A total of zero must be answered with 0 instead of being divided by.
    EXPECT_EQ(pages::ProgressPercent(0, 0), 0);
}

// The order of the checks shows where both paths are bad: a plain file given as source and as
// output fails as the source. Once the source kind accepts a file, the same pair fails as the
// output folder.
TEST(Run, ChecksTheSourceThenTheOutputFolderAsTyped)
{
    TempDir dir;
    // Left without shortcuts on purpose. A run that passes both checks then ends with NoLinks,
    // which tells it apart from a refused one.
    const std::string folder = dir.makeDir("f");
    const std::string file = dir.writeFile("x", "");
    using pages::SourceKind;
    struct Case {
        SourceKind kind;
        std::string source;
        std::string output;
        Kind expected;
    };
    // "/dev/null" exists but is neither a folder nor a regular file, so it is refused as a source.
    // A missing path given as a BookmarkFile passes the checks and fails later, when it is read,
    // hence SourceUnreadable.
    const Case cases[] = {
        {SourceKind::FavoritesFolder, folder, folder, Kind::NoLinks},
        {SourceKind::FavoritesFolder, folder + "/missing", folder, Kind::FavoritesFolderInvalid},
        {SourceKind::FavoritesFolder, file, file, Kind::FavoritesFolderInvalid},
        {SourceKind::FavoritesFolder, "", "", Kind::FavoritesFolderInvalid},
        {SourceKind::FavoritesFolder, folder, file, Kind::OutputFolderInvalid},
        {SourceKind::FavoritesFolder, folder, "", Kind::OutputFolderInvalid},
        {SourceKind::FavoritesFolder, folder, " " + folder, Kind::OutputFolderInvalid}, // not trimmed
        // Where either may be taken, a file is taken for a bookmark file.
        {SourceKind::FolderOrBookmarkFile, folder, folder, Kind::NoLinks},
        {SourceKind::FolderOrBookmarkFile, file, folder, Kind::NotBookmarks},
        {SourceKind::FolderOrBookmarkFile, file, file, Kind::OutputFolderInvalid},
        {SourceKind::FolderOrBookmarkFile, folder + "/missing", folder, Kind::FavoritesFolderInvalid},
        {SourceKind::FolderOrBookmarkFile, "/dev/null", folder, Kind::FavoritesFolderInvalid},
        {SourceKind::BookmarkFile, folder + "/missing", folder, Kind::SourceUnreadable},
    };
    for (const Case& c : cases) {
        Request r = testing_support::DefaultRequest(0, c.output, c.source);
        r.sourceKind = c.kind;
        pages::ScanList list;
        Recorder observer;
        const errors::Error e = pages::Run(r, list, observer);
        EXPECT_EQ(e.kind, c.expected) << c.source << " | " << c.output;
        // Nothing is read before the checks have passed.
        const bool checked = c.expected != Kind::FavoritesFolderInvalid
                             && c.expected != Kind::OutputFolderInvalid;
        // NoLinks, NotBookmarks and SourceUnreadable arise after the checks, so at least one stage
        // must have been entered for them.
        EXPECT_EQ(observer.stages.empty(), !checked) << c.source << " | " << c.output;
    }
}

// The same file is converted once as a declared bookmark file and once under the kind that has to
// find out what it was given.
TEST(Run, ABookmarkFileInTheWindowsFieldGivesTheSamePagesAsAsABookmarkFile)
{
    TempDir dir;
    dir.makeDir("out1");
    dir.makeDir("out2");
    const std::string file = dir.writeFile(
        "bookmarks.html",
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Tools</H3>\n<DL><p>\n"
        "<DT><A HREF=\"http://a.example/\">A</A>\n</DL><p>\n"
        "<DT><A HREF=\"http://b.example/\">B</A>\n</DL><p>\n");
    std::string pagesOf[2];
    int i = 0;
    for (pages::SourceKind kind : {pages::SourceKind::BookmarkFile, pages::SourceKind::FolderOrBookmarkFile}) {
        // Each kind writes to its own folder, so neither run meets the pages of the other.
        const std::string out = dir / ("out" + std::to_string(i + 1));
        Request r = testing_support::DefaultRequest(1, out, file);
        r.sourceKind = kind;
        pages::ScanList list;
        Recorder observer;
        ASSERT_FALSE(pages::Run(r, list, observer));
        pagesOf[i++] = ReadFile(out + "/link.html") + ReadFile(out + "/linkidx.html");
    }
    EXPECT_EQ(pagesOf[0], pagesOf[1]);
    // Equality alone would also hold for two empty results; this makes sure that the links
    // arrived.
    EXPECT_NE(pagesOf[0].find("http://a.example/"), std::string::npos);
}

// Covers a stop that arrives while the run is blocked, before it has the folder to itself.
TEST(Run, AStopWhileWaitingForTheOutputFolderWritesNothing)
{
    ConversionRun run(1);
    run.Shortcut("a.url", "a.html");
    // Another run holds the output folder; this one is asked to stop while
    // it waits, and the other run ends.
    const int other = ::open((run.dir / "out").c_str(), O_RDONLY | O_DIRECTORY);
    // A flock lock belongs to the open file description, not to the process. The lock taken here
    // therefore blocks a run that opens the folder itself, even though both are in one process.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    struct Waiting : Recorder {
        // A local class cannot use the local variables of the function around it, so the
        // descriptor is handed over through this member.
        int other = -1;
        bool stop = false;
        void WaitingForOutputFolder() override
        {
            // The stop is set before the lock goes. Closing the descriptor releases the lock and
            // lets the wait end, so the run gets the folder and must still notice the stop before
            // it writes.
            stop = true;
            ::close(other);
        }
        bool Stopping() override { return stop; }
    } observer;
    observer.other = other;
    EXPECT_EQ(pages::Run(run.r, run.list, observer).kind, Kind::Stopped);
    // The folder has to be quite empty: neither a page nor a temporary may be left.
    EXPECT_EQ(run.OutCount(), 0u);
}

// The pages and the bookmark export are chosen separately, so both combinations with an export are
// run.
TEST(Run, TheExportIsWrittenBesideThePagesOrAlone)
{
    for (bool makePages : {true, false}) {
        ConversionRun run(0);
        run.Shortcut("Tools/a.url", "http://a.example/");
        run.r.makePages = makePages;
        // Lies beside "out", not in it, so the count below covers pages alone: one list page in
        // layout 0, or nothing when no pages are made.
        run.r.exportBookmarks = run.dir / "bm.html";
        ASSERT_FALSE(run.Convert());
        EXPECT_NE(ReadFile(run.dir / "bm.html").find("http://a.example/"), std::string::npos);
        EXPECT_EQ(run.OutCount(), makePages ? 1u : 0u);
    }
}

// An export may go into the output folder as long as it does not land on a page that this very run
// writes. Which names are taken depends on the layout and on makePages.
TEST(Run, AnExportThatIsOneOfItsPagesIsRefusedBeforeTheScan)
{
    const struct {
        int layout;
        bool makePages;
        const char* exportName; // in the output folder
        bool refused;
    } cases[] = {
        {0, true, "list.html", true}, // the list page's name, trimmed
        {0, true, "./list.html", true},
        {1, true, "idx.html", true},
        {2, true, "frm.html", true},
        {0, true, "idx.html", false}, // no index page in layout 0
        {0, false, "list.html", false}, // no page at all
    };
    for (const auto& c : cases) {
        ConversionRun run(c.layout);
        run.Shortcut("a.url", "http://a.example/");
        run.r.makePages = c.makePages;
        // Typed with spaces around it, yet it clashes with "list.html": the name is trimmed before
        // it is compared.
        run.r.listFile = " list.html ";
        run.r.indexFile = "idx.html";
        run.r.frameFile = "frm.html";
        const std::string bm = run.dir / (std::string("out/") + c.exportName);
        run.r.exportBookmarks = bm;
        const errors::Error e = run.Convert();
        if (c.refused) {
            // The error repeats the export path as the request spelled it, including a leading
            // "./".
            EXPECT_EQ(e, errors::Fail(Kind::SameFile, 0, bm)) << c.exportName;
            EXPECT_TRUE(run.observer.stages.empty()) << c.exportName;
            EXPECT_EQ(run.OutCount(), 0u) << c.exportName;
        } else {
            EXPECT_FALSE(e) << c.exportName;
            EXPECT_NE(ReadFile(bm).find("http://a.example/"), std::string::npos) << c.exportName;
        }
    }
}

// The expected list page takes no layout, since the same list page is due in all three; the index
// and frame pages do differ by layout.
TEST(Conversion, WorkedExampleInEveryLayout)
{
    for (int layout : {0, 1, 2}) {
        ConversionRun run(layout);
        testing_support::WriteWorkedExampleTree(run.dir / "fav");
        const errors::Error result = run.Convert();
        ASSERT_FALSE(result) << layout;
        EXPECT_EQ(run.Out("link.html"), testing_support::ExpectedListPage()) << layout;
        if (layout == 0) {
            EXPECT_EQ(run.OutCount(), 1u);
        } else {
            EXPECT_EQ(run.Out("linkidx.html"), testing_support::ExpectedIndexPage(layout));
            EXPECT_EQ(run.Out("frame.html"), testing_support::ExpectedFramePage(layout));
            EXPECT_EQ(run.OutCount(), 3u);
        }
        EXPECT_EQ(run.observer.stages,
                  (std::vector<RunStage>{RunStage::Scanning, RunStage::Converting}));
        // Four links, so each one moves the progress on by 25.
        EXPECT_EQ(run.observer.progress, (std::vector<int>{25, 50, 75, 100}));
        EXPECT_EQ(run.list.Count(), 4u); // the scan list stays filled after the run
    }
}

// The page is Shift-JIS, so the Japanese text is converted before the search. The address is taken
// from the constant, and the test follows if that changes.
TEST(Conversion, FriendLinkPointsAtTheMakersHomePage)
{
    ConversionRun run;
    run.Shortcut("a.url", "a.html");
    ASSERT_FALSE(run.Convert());
    const std::string page = run.Out("link.html");
    EXPECT_NE(page.find(Sjis("<A HREF=\"") + maker::kHomePage + Sjis("\" TARGET=\"_blank\">ＲＵＭＡのホームページだよぉ！！！！</A>")),
              std::string::npos);
}

TEST(Conversion, ProgressFollowsTheSinglePrecisionRule)
{
    // Ten shows the steps to 69 and 89, three shows the cut-off thirds.
    for (int n : {10, 3}) {
        ConversionRun run;
        for (int i = 0; i < n; ++i)
            run.Shortcut("s" + std::to_string(i) + ".url", "u");
        ASSERT_FALSE(run.Convert());
        const std::vector<int> expected =
            n == 10 ? std::vector<int>{10, 20, 30, 40, 50, 60, 69, 80, 89, 100}
                    : std::vector<int>{33, 66, 100};
        EXPECT_EQ(run.observer.progress, expected);
        // One report for each link, with no extra one at the start or the end.
        EXPECT_EQ(run.observer.entries, n);
    }
}

// A run that finds no link must leave the output folder as it was, in the layout with one page and
// in one with three.
TEST(Conversion, NoLinkWritesNothing)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // path, content
    };
    // The second case has three kinds of file that give no link: one that is not a shortcut, a
    // shortcut with an empty URL, and a URL under a section other than InternetShortcut.
    const Case cases[] = {
        {"empty", {}},
        {"only URL-less files",
         {{"memo.txt", "hello"}, {"Tools/empty.url", "[InternetShortcut]\r\nURL=\r\n"},
          {"Tools/other.url", "[Other]\r\nURL=x\r\n"}}},
    };
    for (const Case& c : cases) {
        for (int layout : {0, 1}) {
            ConversionRun run(layout);
            run.dir.makeDir("fav/EmptyFolder");
            for (const auto& [path, content] : c.files)
                run.dir.writeFile("fav/" + path, content);
            // An earlier page stands in the folder, so the test can tell a page left alone from
            // one emptied, replaced or removed.
            run.dir.writeFile("out/link.html", "old");
            const errors::Error result = run.Convert();
            EXPECT_EQ(result.kind, Kind::NoLinks) << c.what;
            EXPECT_EQ(run.Out("link.html"), "old") << c.what;
            EXPECT_EQ(run.OutCount(), 1u) << c.what;
            // Both stages are entered: the lack of links is reported after the scan, as the
            // outcome of converting, not as a refusal at the start.
            EXPECT_EQ(run.observer.stages,
                      (std::vector<RunStage>{RunStage::Scanning, RunStage::Converting}));
        }
    }
}

// Folder B holds a file but no shortcut. It still gets its heading and its index entry, with no
// link lines below.
TEST(Conversion, FolderWithoutLinksKeepsItsHeadingAndIndexEntry)
{
    // Layout 0 has no index page to compare, so it is left out.
    for (int layout : {1, 2}) {
        ConversionRun run(layout);
        run.Shortcut("A/a.url", "a.html");
        run.dir.writeFile("fav/B/readme.txt", "no shortcut");
        run.Shortcut("C/c.url", "c.html");
        ASSERT_FALSE(run.Convert());
        const pages::PageSettings& s = run.s;
        EXPECT_EQ(ListBody(run.Out("link.html")),
                  pages::MakeHeading(s, "A") + pages::MakeLinkLine(s, "a", "a.html")
                      + pages::MakeHeading(s, "B")
                      + pages::MakeHeading(s, "C") + pages::MakeLinkLine(s, "c", "c.html"));
        const AnsiString expected =
            layout == 1 ? pages::MakeSideIndexEntry(s, "A", "A", "")
                              + pages::MakeSideIndexEntry(s, "B", "B", "")
                              + pages::MakeSideIndexEntry(s, "C", "C", "")
                        : pages::MakeTopIndexEntry(s, "A") + pages::MakeTopIndexEntry(s, "B")
                              + pages::MakeTopIndexEntry(s, "C");
        EXPECT_EQ(IndexBody(run.Out("linkidx.html")), expected) << layout;
    }
}

// The shortcuts are made as b, then a, and expected as a, then b, so the page order does not come
// from the order of creation. Outer holds just a folder and gets no heading; Inner's heading joins
// both names with a space. The root links add no index entry.
TEST(Conversion, RootShortcutsStandUnderTopAndParentsWithoutFilesGetNoHeading)
{
    ConversionRun run(2);
    run.Shortcut("b.url", "b.html");
    run.Shortcut("a.url", "a.html");
    run.Shortcut("Outer/Inner/x.url", "x.html");
    ASSERT_FALSE(run.Convert());
    const pages::PageSettings& s = run.s;
    EXPECT_EQ(ListBody(run.Out("link.html")),
              pages::MakeLinkLine(s, "a", "a.html") + pages::MakeLinkLine(s, "b", "b.html")
                  + pages::MakeHeading(s, "Outer Inner") + pages::MakeLinkLine(s, "x", "x.html"));
    EXPECT_EQ(IndexBody(run.Out("linkidx.html")), pages::MakeTopIndexEntry(s, "Outer Inner"));
}

// The first group of a top-level folder is shown with its full name. Later groups below the same
// folder drop that folder's name and get a middle dot. The anchor keeps the full name, or the link
// would miss its heading.
TEST(Conversion, SideIndexShortensGroupsBelowTheLastTopLevelFolder)
{
    struct Case {
        std::vector<std::string> folders;
        // display text, anchor name, prefixed
        std::vector<std::tuple<std::string, std::string, bool>> entries;
    };
    // In the first case "Tools/Web/Old" follows Tools and becomes "Web Old". In the second,
    // "Zoo/Web" begins a new top-level folder and stays whole, though Zoo has no group of its own.
    // In the third, "Tools/Web" comes first and stays whole, and "Tools/Zip" after it becomes
    // "Zip".
    const Case cases[] = {
        {{"Tools", "Tools/Web", "Tools/Web/Old", "Zed"},
         {{"Tools", "Tools", false}, {"Web", "Tools Web", true}, {"Web Old", "Tools Web Old", true},
          {"Zed", "Zed", false}}},
        {{"Tools", "Tools/Web", "Zoo/Web"},
         {{"Tools", "Tools", false}, {"Web", "Tools Web", true}, {"Zoo Web", "Zoo Web", false}}},
        {{"Tools/Web", "Tools/Zip"},
         {{"Tools Web", "Tools Web", false}, {"Zip", "Tools Zip", true}}},
    };
    for (const Case& c : cases) {
        ConversionRun run(1);
        for (const std::string& folder : c.folders)
            run.Shortcut(folder + "/x.url", "x.html");
        ASSERT_FALSE(run.Convert());
        AnsiString expected;
        for (const auto& [display, anchor, prefixed] : c.entries)
            expected += pages::MakeSideIndexEntry(run.s, display, anchor,
                                                  prefixed ? pages::kMiddleDot : "");
        EXPECT_EQ(IndexBody(run.Out("linkidx.html")), expected) << c.folders.front();
    }
}

// File names, folder names and URLs come from outside and could break out of the markup, so each
// of the three is given quotes, angle brackets or ampersands here.
TEST(Conversion, OutsideValuesAreEscapedAndQAndAReadsTheSame)
{
    ConversionRun run(1);
    run.Shortcut("Q&A.url", "http://x/?a=1&b=2");
    run.Shortcut("<b>\"bold\".url", "http://x/\"><script>");
    run.Shortcut("a\"<x>/y.url", "y.html");
    ASSERT_FALSE(run.Convert());
    const std::string list = run.Out("link.html");
    EXPECT_NE(list.find(">Q&amp;A</A><BR><FONT SIZE=2>http://x/?a=1&amp;b=2</FONT>"), std::string::npos);
    EXPECT_NE(list.find("<A HREF=\"http://x/&quot;&gt;&lt;script&gt;\" TARGET=\"_blank\">"
                        "&lt;b&gt;&quot;bold&quot;</A>"),
              std::string::npos);
    EXPECT_NE(list.find("<A NAME=\"a&quot;&lt;x&gt;\">a&quot;&lt;x&gt;</A>"), std::string::npos);
    EXPECT_EQ(list.find("<script>"), std::string::npos);
    // The default heading writes its own bold tag as a capital B, so a lower-case one could come
    // from the shortcut's name.
    EXPECT_EQ(list.find("<b>"), std::string::npos);
    const std::string index = run.Out("linkidx.html");
    // The index link must carry the same escaped text as the NAME in the list page, or the two
    // would not meet.
    EXPECT_NE(index.find("<A HREF=\"link.html#a&quot;&lt;x&gt;\" TARGET=\"right\">a&quot;&lt;x&gt;</A>"),
              std::string::npos);
}

// One page that cannot be replaced stops the whole set: the index and frame pages of layout 1 must
// not appear either.
TEST(Conversion, ReadOnlyListPageWritesNothingOfTheRun)
{
    ConversionRun run(1);
    testing_support::WriteWorkedExampleTree(run.dir / "fav");
    const std::string page = run.dir.writeFile("out/link.html", "old");
    // Renaming a file over this page would need write permission for the folder, not for the page,
    // so the refusal has to come from the page's own mode.
    ASSERT_EQ(::chmod(page.c_str(), 0444), 0);
    const errors::Error result = run.Convert();
    EXPECT_EQ(result.kind, Kind::CreateFailed);
    EXPECT_EQ(result.system, EACCES);
    EXPECT_EQ(result.path, run.dir / "out/link.html");
    EXPECT_EQ(run.Out("link.html"), "old");
    EXPECT_EQ(run.OutCount(), 1u);
}

// Layout 2 would write three files. Stopped after two of four links, the run must leave none of
// them, not even a half-filled list page.
TEST(Conversion, StopRequestedMidRunWritesNothing)
{
    ConversionRun run(2);
    testing_support::WriteWorkedExampleTree(run.dir / "fav");
    run.observer.stopAfter = 2;
    const errors::Error result = run.Convert();
    EXPECT_EQ(result.kind, Kind::Stopped);
    EXPECT_EQ(run.observer.progress, (std::vector<int>{25, 50}));
    EXPECT_EQ(run.OutCount(), 0u);
}

// A run replaces the pages of its own layout and does not tidy up those of another.
TEST(Conversion, LayoutZeroAfterLayoutOneLeavesTheOldIndexAndFramePages)
{
    ConversionRun run(1);
    testing_support::WriteWorkedExampleTree(run.dir / "fav");
    ASSERT_FALSE(run.Convert());
    // The added shortcut makes the two runs differ: its link in the list page shows that the
    // second run wrote, while the index and frame pages still match the first.
    run.Shortcut("Zed/z.url", "z.html");
    run.r.layout = pages::Layout::List;
    ASSERT_FALSE(run.Convert());
    EXPECT_NE(run.Out("link.html").find("z.html"), std::string::npos);
    EXPECT_EQ(run.Out("linkidx.html"), testing_support::ExpectedIndexPage(1));
    EXPECT_EQ(run.Out("frame.html"), testing_support::ExpectedFramePage(1));
}

} // namespace

namespace {

// What a run killed between naming its temporary and renaming it left
// behind is removed by the next run into the folder; nothing else is.
TEST(Run, LeftoverTemporariesOfAKilledRunAreRemovedAndNothingElse)
{
    ConversionRun run(0);
    run.Shortcut("a.url", "a.html");
    const std::string out = run.dir / "out";
    // Writes a file into the output folder. With old set, its access and modification times are
    // put far in the past, so that it counts as left over from an earlier run.
    const auto make = [&](const std::string& name, bool old) {
        const std::string path = run.dir.writeFile("out/" + name, "leftover");
        if (old) {
            const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    };
    // The pattern is a dot, "zelk-" and exactly eight letters or digits. Each of the next four
    // names departs from it in one point.
    make(".zelk-Ab3dEf9h", true);          // a leftover: removed
    make(".zelk-Ab3dEf9", true);           // seven characters
    make(".zelk-Ab3dEf9hX", true);         // nine
    make(".zelk-Ab3d-f9h", true);          // not a letter or digit
    make("zelk-Ab3dEf9hh", true);          // no dot
    make(".zelk-NewerThn", false);         // newer than the run: another writer's
    // This folder and the symbolic link below have names that fit the pattern, so what keeps them
    // is that they are not regular files.
    run.dir.makeDir("out/.zelk-Folder12");
    const std::string target = run.dir.writeFile("target", "kept");
    ASSERT_EQ(::symlink(target.c_str(), (out + "/.zelk-LinkLink").c_str()), 0);
    // The newer one is made after the run starts: the run is timed by its clock.
    struct Touching : Recorder {
        std::string path;
        // A null time pointer sets the file's times to the present. Doing so on entering
        // Converting makes the file newer than the start of the run, as if another writer had just
        // touched it. The base call keeps the stages recorded.
        void EnterStage(RunStage stage) override
        {
            Recorder::EnterStage(stage);
            if (stage == RunStage::Converting)
                ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
        }
    } observer;
    observer.path = out + "/.zelk-NewerThn";
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    // Before the run this file is as old as the one that gets removed. What saves it is the time
    // it is given during the run.
    ASSERT_EQ(::utimensat(AT_FDCWD, observer.path.c_str(), past, 0), 0);
    ASSERT_FALSE(pages::Run(run.r, run.list, observer));
    EXPECT_FALSE(FileExists(out + "/.zelk-Ab3dEf9h"));
    for (const char* kept : {".zelk-Ab3dEf9", ".zelk-Ab3dEf9hX", ".zelk-Ab3d-f9h", "zelk-Ab3dEf9hh",
                             ".zelk-NewerThn", ".zelk-Folder12", ".zelk-LinkLink"})
        EXPECT_TRUE(FileExists(out + "/" + kept)) << kept;
    // Had the removal followed the link, this file would be gone.
    EXPECT_EQ(ReadFile(target), "kept");
    EXPECT_TRUE(FileExists(out + "/link.html"));
}

} // namespace

namespace {

// A watch's run after a change: what the kernel reported is read again,
// what it did not report is taken from the run before; a run that failed,
// a source changed or an empty report reads everything anew.
TEST(Rerun, ReadsAgainOnlyWhatTheChangesName)
{
    ConversionRun run(0);
    run.Shortcut("Tools/a.url", "http://a.example/");
    run.Shortcut("News/n.url", "http://n.example/");
    // Carries the result of the last walk into the next run. Its walked field names the source it
    // belongs to, and the next test shows it emptied after a failure.
    pages::Kept kept;
    ASSERT_FALSE(pages::Rerun(run.r, kept, {}, run.observer));
    EXPECT_EQ(kept.walked, run.r.source);

    // Both shortcuts now point elsewhere, but only one is reported.
    run.Shortcut("Tools/a.url", "http://a2.example/");
    run.Shortcut("News/n.url", "http://n2.example/");
    run.Shortcut("News/m.url", "http://m.example/");
    // The change to "Tools/a.url" is left out of the report, while the changed and the new file in
    // News are named.
    ASSERT_FALSE(pages::Rerun(run.r, kept, {run.dir / "fav/News/n.url", run.dir / "fav/News/m.url"}, run.observer));
    std::string page = run.Out("link.html");
    // The outdated address is expected: it proves that Tools was taken from the kept walk and not
    // read again.
    EXPECT_NE(page.find("http://a.example/"), std::string::npos);
    EXPECT_NE(page.find("http://n2.example/"), std::string::npos);
    EXPECT_NE(page.find("http://m.example/"), std::string::npos);

    // Everything anew: the report is empty.
    ASSERT_FALSE(pages::Rerun(run.r, kept, {}, run.observer));
    page = run.Out("link.html");
    EXPECT_NE(page.find("http://a2.example/"), std::string::npos);
    // The unreported change shows up at last, and the kept address must not linger beside it.
    EXPECT_EQ(page.find("http://a.example/"), std::string::npos);
}

TEST(Rerun, ARunThatFailedReadsEverythingAnewNextTime)
{
    ConversionRun run(0);
    run.Shortcut("Tools/a.url", "http://a.example/");
    pages::Kept kept;
    ASSERT_FALSE(pages::Rerun(run.r, kept, {}, run.observer));
    // The output folder is gone for one run: that run fails before its walk,
    // and the change it was told of must not be lost.
    std::filesystem::rename(run.dir / "out", run.dir / "out-away");
    run.Shortcut("Tools/b.url", "http://b.example/");
    // The change to b.url is reported to the one run that cannot use it, and it will not be
    // reported again.
    EXPECT_EQ(pages::Rerun(run.r, kept, {run.dir / "fav/Tools/b.url"}, run.observer).kind, Kind::OutputFolderInvalid);
    // With no source recorded, the next run has nothing to build on and must read the whole
    // folder.
    EXPECT_TRUE(kept.walked.empty());
    std::filesystem::rename(run.dir / "out-away", run.dir / "out");
    run.Shortcut("c.url", "http://c.example/");
    // The report names c.url alone. That b.example is on the page all the same shows that this run
    // read everything.
    ASSERT_FALSE(pages::Rerun(run.r, kept, {run.dir / "fav/c.url"}, run.observer));
    const std::string page = run.Out("link.html");
    EXPECT_NE(page.find("http://b.example/"), std::string::npos);
    EXPECT_NE(page.find("http://c.example/"), std::string::npos);
}

TEST(Rerun, ASymbolicLinkToAFolderMakesEveryRunAWholeOne)
{
    ConversionRun run(0);
    run.Shortcut("Tools/a.url", "http://a.example/");
    run.dir.makeDir("elsewhere");
    // The linked folder lies outside "fav" and is empty for the first run, so e.example cannot
    // come from the kept walk later.
    ASSERT_EQ(::symlink((run.dir / "elsewhere").c_str(), (run.dir / "fav/Linked").c_str()), 0);
    pages::Kept kept;
    ASSERT_FALSE(pages::Rerun(run.r, kept, {}, run.observer));
    // Set once a walk has passed through a symbolic link to a folder. From then on a report
    // limited to paths below the source cannot be taken as complete.
    EXPECT_TRUE(kept.throughLinks);
    // A change below the linked folder is seen where the kernel reports it
    // (the folder linked to), so the run reads everything.
    run.dir.writeFile("elsewhere/e.url", ShortcutFile("http://e.example/"));
    run.Shortcut("Tools/b.url", "http://b.example/");
    // The report does not mention e.url, so its link can reach the page just by a full read.
    ASSERT_FALSE(pages::Rerun(run.r, kept, {run.dir / "fav/Tools/b.url"}, run.observer));
    const std::string page = run.Out("link.html");
    EXPECT_NE(page.find("http://e.example/"), std::string::npos);
    EXPECT_NE(page.find("http://b.example/"), std::string::npos);
}

} // namespace
