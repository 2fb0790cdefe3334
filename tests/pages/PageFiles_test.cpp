/*
 * Checks how the Shift_JIS pages are put together and how they reach the disk. A request gives the
 * page settings, from which the page starts and the frame page are built as bytes; the request's
 * folder and file names give the paths. Writing goes in the order list, index, frame, stops at the
 * first failure and keeps the pages already written, while a page that fails keeps its old
 * content. The file tests use real temporary folders, with file modes, a size limit in a child
 * process and a second lock holder to bring about the failures.
 */
#include "pages/PageFiles.h"

#include "pages/Fragments.h"
#include "platform/OutOfMemory.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"
#include "support/Settings.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"
#include "support/ShiftJisText.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <filesystem>

namespace {

using pages::PageSettings;
using pages::Request;
using testing_support::DefaultPageSettings;
using testing_support::DefaultRequest;
using testing_support::EntryCount;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::Sjis;

// The line that declares the pages' encoding, right after "<HEAD>".
constexpr std::string_view kCharsetLine =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n";
// The head with the default style block: 270 bytes and that line.
constexpr std::size_t kHeadBytes = 270 + kCharsetLine.size();

// Writes the pages "LIST" and "INDEX" as the request asks.
errors::Error Write(const Request& r)
{
    // The contents are short markers, so a test can tell which page landed in which file. The
    // index text is passed for layout 0 as well, where it must not be written.
    return pages::WritePages(r, pages::PageSettingsOf(r), {"LIST"}, {"INDEX"});
}

// Takes the write permission from the file but not from its folder, so a refusal can come only
// from the page itself. A failed ASSERT leaves just this helper, and the calling test goes on.
void MakeReadOnly(const std::string& path)
{
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
}

TEST(PageAssembly, ByteCountsWithDefaults)
{
    PageSettings s = DefaultPageSettings();
    // Each page's head holds the charset line beside the original's bytes.
    EXPECT_EQ(kCharsetLine.size(), 73u);
    // The title in the head is five characters of two bytes each in Shift_JIS, so these counts are
    // bytes and not characters.
    EXPECT_EQ(pages::MakePageHead(s).size(), 270u + 73u);
    // 75 bytes more than the head: 8 for the <BODY> line and 67 for the line with the TOP heading.
    EXPECT_EQ(pages::MakeListPageStart(s).size(), 345u + 73u);
    // The index page's start depends on the layout in the settings, so it is set before each call;
    // the frame page gets its layout as an argument.
    s.layout = pages::Layout::SideFrames;
    EXPECT_EQ(pages::MakeIndexPageStart(s).size(), 393u + 73u);
    s.layout = pages::Layout::TopFrames;
    EXPECT_EQ(pages::MakeIndexPageStart(s).size(), 389u + 73u);
    EXPECT_EQ(pages::MakeFramePage(s, pages::Layout::SideFrames).size(), 277u + 73u);
    EXPECT_EQ(pages::MakeFramePage(s, pages::Layout::TopFrames).size(), 277u + 73u);
    // "<HTML>" and "<HEAD>" with their line ends take 8 bytes each, which makes 16, and the
    // charset line's 73 follow at once.
    for (pages::Layout layout : {pages::Layout::SideFrames, pages::Layout::TopFrames})
        EXPECT_EQ(pages::MakeFramePage(s, layout).substr(0, 16 + 73), "<HTML>\r\n<HEAD>\r\n" + std::string(kCharsetLine));
    EXPECT_EQ(pages::kPageFooter, "\r\n</body>\r\n</html>\r\n");
}

TEST(PageAssembly, StartsAndFramePagesAsInTheWorkedExample)
{
    PageSettings s = DefaultPageSettings();
    const std::string list = testing_support::ExpectedListPage();
    const AnsiString listStart = pages::MakeListPageStart(s);
    // Only the beginning is compared, because the links follow it in the example page.
    EXPECT_EQ(list.substr(0, listStart.size()), listStart);
    // Cuts off the 343 bytes of the head, which leaves the body's start.
    EXPECT_EQ(listStart.substr(kHeadBytes), Sjis("<BODY>\r\n<HR><B><FONT COLOR=\"#000000\"><A NAME=\"TOP\">TOP</A></FONT></B><BR>\r\n"));
    // Layout 0 is left out: it has neither an index page nor a frame page.
    for (int layout : {1, 2}) {
        s.layout = pages::LayoutOfNumber(layout);
        const AnsiString start = pages::MakeIndexPageStart(s);
        const std::string index = testing_support::ExpectedIndexPage(layout);
        EXPECT_EQ(index.substr(0, start.size()), start) << layout;
        EXPECT_EQ(pages::MakeFramePage(s, s.layout), testing_support::ExpectedFramePage(layout));
    }
}

TEST(PageAssembly, StyleBlockGoesInUnchanged)
{
    PageSettings s = DefaultPageSettings();
    const AnsiString title = "<HTML>\r\n<HEAD>\r\n" + std::string(kCharsetLine) + Sjis("<TITLE>お気に入り</TITLE>\r\n");
    // The style text brings its own line end, and nothing is added to it. When it is empty,
    // "</HEAD>" follows the title directly, without a blank line.
    s.detail.strSTYLE = "<STYLE></STYLE>\r\n";
    EXPECT_EQ(pages::MakePageHead(s), title + "<STYLE></STYLE>\r\n</HEAD>\r\n");
    s.detail.strSTYLE.clear();
    EXPECT_EQ(pages::MakePageHead(s), title + "</HEAD>\r\n");
}

TEST(PageAssembly, TopHeadingAndTopEntry)
{
    PageSettings s = DefaultPageSettings();
    // No "[@]" in the list heading format: no TOP anchor.
    s.detail.strMFORMAT = "<HR>";
    EXPECT_EQ(pages::MakeListPageStart(s).substr(kHeadBytes), "<BODY>\r\n<HR><BR>\r\n");

    // A link list page name holding "[@]" is inserted once; a blank around it stays.
    s.listFile = " a[@].html";
    s.layout = pages::Layout::SideFrames;
    EXPECT_EQ(pages::MakeIndexPageStart(s).substr(kHeadBytes),
              Sjis("<BODY><FONT SIZE=3><B>お気に入り</B></FONT><HR>\r\n\r\n"
                "<FONT SIZE=2><A HREF=\" a[@].html#TOP\" TARGET=\"right\">TOP</A></FONT><BR>\r\n"));
    s.layout = pages::Layout::TopFrames;
    // An empty entry format removes the TOP entry but not the line end after it, so three line
    // ends stand after the <HR>.
    s.detail.strIMFORMAT.clear();
    EXPECT_EQ(pages::MakeIndexPageStart(s).substr(kHeadBytes),
              Sjis("<BODY><FONT SIZE=3><B>お気に入り</B></FONT><HR>\r\n\r\n\r\n"));
}

TEST(PageAssembly, FramePageUsesNamesAsTyped)
{
    PageSettings s = DefaultPageSettings();
    // The blanks typed around the names stay in SRC. The index page takes the first frame and its
    // name "a", the list page the second and "b".
    s.indexFile = " idx.html";
    s.listFile = "list.html ";
    s.detail.strFRAME1 = "a";
    s.detail.strFRAME2 = "b";
    const AnsiString page = pages::MakeFramePage(s, pages::Layout::TopFrames);
    EXPECT_NE(page.find("  <FRAMESET ROWS=\"25%,*\">\r\n"
                        "    <FRAME SRC=\" idx.html\" name=\"a\" scrolling=\"auto\">\r\n"
                        "    <FRAME SRC=\"list.html \" name=\"b\" scrolling=\"auto\">\r\n"),
              AnsiString::npos);
}

TEST(MakeOutputPath, JoinsTrimmedFolderAndName)
{
    struct Case {
        AnsiString folder;
        AnsiString name;
        AnsiString expected;
    };
    // A slash is added only where the folder does not end in one. An empty or blank name gives the
    // folder with a slash at its end, a path that WritePageFile refuses as a folder.
    const Case cases[] = {
        {"/", "link.html", "/link.html"},
        {"/out", "link.html", "/out/link.html"},
        {"/out/", "link.html", "/out/link.html"},
        {" /work ", " link.html\t", "/work/link.html"},
        {Sjis("/x/表"), "link.html", Sjis("/x/表/link.html")}, // 表 ends in 0x5C
        {"/x\\", "link.html", "/x\\/link.html"},          // a backslash is a plain character here
        {Sjis("/x/　"), "a", Sjis("/x/　/a")},                  // the ideographic space is not trimmed
        {"/out", "", "/out/"},
        {"/out", "  ", "/out/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(*pages::MakeOutputPath(c.folder, c.name), c.expected) << c.folder;
}

TEST(MakeOutputPath, EmptyFolderHasNoPath)
{
    // Line ends count as blanks too. Joining an empty folder with the name would give
    // "/link.html", a file in the root folder, so it is an error instead.
    for (const char* folder : {"", " ", "\t \r\n"})
        EXPECT_EQ(pages::MakeOutputPath(folder, "link.html").error().kind, errors::Kind::OutputFolderEmpty)
            << folder;
}

TEST(PagePaths, TheLayoutsPagesInTheirOrder)
{
    struct Case {
        pages::Layout layout;
        bool makePages;
        std::vector<std::string> expected;
    };
    // The list page comes first and the frame page last. A request that makes no pages has no
    // paths, even in a frame layout.
    const Case cases[] = {
        {pages::Layout::List, true, {"/out/link.html"}},
        {pages::Layout::Modern, true, {"/out/link.html"}},
        {pages::Layout::SideFrames, true, {"/out/link.html", "/out/linkidx.html", "/out/frame.html"}},
        {pages::Layout::TopFrames, true, {"/out/link.html", "/out/linkidx.html", "/out/frame.html"}},
        {pages::Layout::SideFrames, false, {}},
    };
    for (const Case& c : cases) {
        Request r = DefaultRequest(0, "/out");
        // Set directly, since DefaultRequest's layout number can't name the modern layout.
        r.layout = c.layout;
        r.makePages = c.makePages;
        EXPECT_EQ(*pages::PagePaths(r), c.expected);
    }
    EXPECT_EQ(pages::PagePaths(DefaultRequest(1, " ")).error().kind, errors::Kind::OutputFolderEmpty);
}

TEST(WritePageFile, WritesTheBytesAndReplacesAnOldFile)
{
    TempDir dir;
    // 表 and ソ end in the byte 0x5C, and a zero byte stands before the final x. The text has to be
    // written by its length and without any conversion.
    const AnsiString text = Sjis("<HTML>\r\n表ソ\r\n") + std::string("\0x", 2);
    const std::string path = dir / "page.html";
    // Longer than the new text, so that leftovers of the old page would show.
    dir.writeFile("page.html", "old content that is longer than the new one........");
    const errors::Error result = pages::WritePageFile(path, {text});
    EXPECT_FALSE(result);
    EXPECT_EQ(ReadFile(dir / "page.html"), text);
    EXPECT_EQ(EntryCount(dir.path()), 1u); // no temporary file left behind

    // A name is the file system's bytes, as given.
    EXPECT_FALSE(pages::WritePageFile(dir.path() + "/" + Sjis("一覧.html"), {"x"}));
    EXPECT_EQ(ReadFile(dir.path() + "/" + Sjis("一覧.html")), "x");
}

TEST(WritePageFile, CreationFailuresWriteNothingAndRecordTheError)
{
    TempDir dir;
    dir.makeDir("folder");
    const std::string readOnly = dir.writeFile("ro.html", "old");
    MakeReadOnly(readOnly);
    struct Case {
        std::string path;
        int error;
    };
    // Four reasons why a page can't be created: its folder is missing, the old page is read-only,
    // the name belongs to a folder, or the path ends in a slash.
    const Case cases[] = {
        {dir / "missing/page.html", ENOENT},
        {dir / "ro.html", EACCES},
        {dir / "folder", EISDIR},
        {dir.path() + "/", EISDIR}, // the empty file name
    };
    for (const Case& c : cases) {
        const errors::Error result = pages::WritePageFile(c.path, {"new"});
        EXPECT_TRUE(result) << c.path;
        EXPECT_EQ(result.kind, errors::Kind::CreateFailed) << c.path;
        EXPECT_EQ(result.system, c.error) << c.path;
        // The error holds the path just as it was passed in, a slash at the end included.
        EXPECT_EQ(result.path, c.path);
    }
    EXPECT_EQ(ReadFile(readOnly), "old");
    EXPECT_FALSE(FileExists(dir / "missing"));
    // Still only "folder" and "ro.html": the failures left no temporary file and did not create
    // the missing folder.
    EXPECT_EQ(EntryCount(dir.path()), 2u);
}

TEST(WritePages, WritesOneFileInLayoutZeroAndThreeInTheFrameLayouts)
{
    for (int layout : {0, 1, 2}) {
        TempDir dir;
        const Request s = DefaultRequest(layout, dir.path());
        const errors::Error result = Write(s);
        ASSERT_FALSE(result);
        EXPECT_EQ(ReadFile(dir / "link.html"), "LIST");
        // The index text was passed here too, so a single file shows that the layout decides what
        // is written.
        if (layout == 0) {
            EXPECT_EQ(EntryCount(dir.path()), 1u);
        } else {
            EXPECT_EQ(EntryCount(dir.path()), 3u);
            EXPECT_EQ(ReadFile(dir / "linkidx.html"), "INDEX");
            EXPECT_EQ(ReadFile(dir / "frame.html"), pages::MakeFramePage(pages::PageSettingsOf(s), s.layout));
        }
    }
}

// Nothing is undone after a failure: pages written earlier in the run stay, and later ones are not
// tried.
TEST(WritePages, StopsAtTheFirstPageThatCannotBeCreated)
{
    // Read-only link list page: nothing of the run is written.
    {
        TempDir dir;
        MakeReadOnly(dir.writeFile("link.html", "old"));
        const errors::Error result = Write(DefaultRequest(1, dir.path()));
        EXPECT_TRUE(result);
        EXPECT_EQ(result.system, EACCES);
        EXPECT_EQ(result.path, dir / "link.html");
        EXPECT_EQ(ReadFile(dir / "link.html"), "old");
        EXPECT_EQ(EntryCount(dir.path()), 1u);
    }
    // Read-only index page: the link list page stays written, the frame page is not.
    {
        TempDir dir;
        MakeReadOnly(dir.writeFile("linkidx.html", "old"));
        const errors::Error result = Write(DefaultRequest(2, dir.path()));
        EXPECT_TRUE(result);
        EXPECT_EQ(result.path, dir / "linkidx.html");
        EXPECT_EQ(ReadFile(dir / "link.html"), "LIST");
        EXPECT_EQ(ReadFile(dir / "linkidx.html"), "old");
        EXPECT_FALSE(FileExists(dir / "frame.html"));
    }
    // An empty frame page name: the first two pages are written.
    {
        TempDir dir;
        Request s = DefaultRequest(1, dir.path());
        // The blank is trimmed away, which leaves the output folder with a slash at its end as the
        // path; hence EISDIR.
        s.frameFile = " ";
        const errors::Error result = Write(s);
        EXPECT_TRUE(result);
        EXPECT_EQ(result.system, EISDIR);
        EXPECT_EQ(EntryCount(dir.path()), 2u);
    }
}

TEST(WritePages, NamesTypedWithBlanksAreTrimmedInThePathOnly)
{
    TempDir dir;
    // The folder and the names have blanks around them, which must not reach the file system. The
    // frame page keeps the names as typed, and browsers ignore blanks around an address, so its
    // frames still lead to the files.
    Request s = DefaultRequest(1, " " + dir.path() + " ");
    s.listFile = " link.html";
    s.indexFile = "linkidx.html\t";
    s.frameFile = " frame.html ";
    ASSERT_FALSE(Write(s));
    EXPECT_EQ(ReadFile(dir / "link.html"), "LIST");
    EXPECT_EQ(ReadFile(dir / "linkidx.html"), "INDEX");
    const std::string frame = ReadFile(dir / "frame.html");
    EXPECT_NE(frame.find("<FRAME SRC=\"linkidx.html\t\" name=\"left\""), std::string::npos);
    EXPECT_NE(frame.find("<FRAME SRC=\" link.html\" name=\"right\""), std::string::npos);
    EXPECT_EQ(EntryCount(dir.path()), 3u);
}

TEST(WritePages, TwoFileNamesAlikeLeaveTheLaterPage)
{
    {
        TempDir dir;
        Request s = DefaultRequest(1, dir.path());
        // The index page is written after the list page and replaces it, which leaves link.html
        // and frame.html.
        s.indexFile = "link.html";
        ASSERT_FALSE(Write(s));
        EXPECT_EQ(ReadFile(dir / "link.html"), "INDEX");
        EXPECT_EQ(EntryCount(dir.path()), 2u);
    }
    {
        TempDir dir;
        Request s = DefaultRequest(1, dir.path());
        // The frame page is written last, so it is the one that remains under the shared name.
        s.frameFile = "link.html";
        ASSERT_FALSE(Write(s));
        EXPECT_EQ(ReadFile(dir / "link.html"), pages::MakeFramePage(pages::PageSettingsOf(s), pages::Layout::SideFrames));
        EXPECT_EQ(ReadFile(dir / "linkidx.html"), "INDEX");
        EXPECT_EQ(EntryCount(dir.path()), 2u);
    }
}

TEST(WritePages, LayoutZeroAfterLayoutOneLeavesTheOldFiles)
{
    TempDir dir;
    const Request one = DefaultRequest(1, dir.path());
    ASSERT_FALSE(pages::WritePages(one, pages::PageSettingsOf(one), {"LIST1"}, {"INDEX1"}));
    const std::string frame = ReadFile(dir / "frame.html");
    // A run touches only its own layout's pages. The index and frame pages of the earlier run are
    // neither deleted nor written again.
    const Request zero = DefaultRequest(0, dir.path());
    ASSERT_FALSE(pages::WritePages(zero, pages::PageSettingsOf(zero), {"LIST0"}, {}));
    EXPECT_EQ(ReadFile(dir / "link.html"), "LIST0");
    EXPECT_EQ(ReadFile(dir / "linkidx.html"), "INDEX1");
    EXPECT_EQ(ReadFile(dir / "frame.html"), frame);
}

TEST(WritePageFile, AWriteFailureNamesThePageAndKeepsTheOldOne)
{
    TempDir dir;
    const std::string page = dir.writeFile("link.html", "old");
    // The child may write files of at most 8 bytes: the write of the page fails.
    std::fflush(nullptr);
    // The size limit is set in a child because it holds for the whole process and, with the hard
    // limit lowered too, an ordinary user could not raise it again.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with EFBIG, the error under test.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 100 bytes against a limit of 8. A failed EXPECT in the child would not reach the parent,
        // so the exit code carries the result; _exit leaves at once, without running the parent's
        // cleanup a second time.
        const errors::Error result = pages::WritePageFile(page, {std::string(100, 'x')});
        ::_exit(result.kind == errors::Kind::WriteFailed && result.system == EFBIG
                        && result.path == page
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Tells a normal exit from an end by a signal, for which the exit code below would have no
    // meaning.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(page), "old");
    EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(OutputFolderLock, ASecondRunWaitsUntilTheFirstHasGivenTheFolderBack)
{
    TempDir dir;
    // Another run holds the output folder.
    const int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    // flock belongs to the open file and not to the process, so a second open of the same folder
    // can play the other run within this test.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    {
        pages::OutputFolderLock lock(dir.path());
        // TryTake does not wait: it reports that the folder is taken.
        EXPECT_FALSE(lock.TryTake());
        ::close(other); // the other run ends
        // The other descriptor has to be closed before this, as Take waits for the lock and the
        // test would hang.
        lock.Take();
        // Held now: a third run cannot take it.
        const int third = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        // LOCK_NB makes the attempt fail at once instead of waiting for the lock held here.
        EXPECT_NE(::flock(third, LOCK_EX | LOCK_NB), 0);
        ::close(third);
    }
    // The lock is given back at the end: the folder can be locked again at once.
    pages::OutputFolderLock again(dir.path());
    EXPECT_TRUE(again.TryTake());
    // A folder that cannot be opened is not locked, and nothing waits on it.
    pages::OutputFolderLock missing(dir / "missing");
    // True means that there is nothing to wait for, not that a lock is held.
    EXPECT_TRUE(missing.TryTake());
}

TEST(WritePages, AListPageTheUserMayNotWriteStopsTheRunBeforeAnythingIsWritten)
{
    // Root creates the page, and a process without its rights then tries to replace it. An
    // ordinary user could not set up a page owned by someone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a page of another user: run as root";
    TempDir dir;
    // Open to everyone, so the folder would let the other user create and replace files. The
    // refusal has to come from the page's own mode, 0644.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string page = dir.writeFile("link.html", "root's page");
    ASSERT_EQ(::chmod(page.c_str(), 0644), 0);
    // The function's result comes back as the code: 0 only if the kind, the system error and the
    // path are right.
    const int code = testing_support::RunUnprivileged([&] {
        const errors::Error r = Write(DefaultRequest(1, dir.path()));
        return r.kind == errors::Kind::CreateFailed && r.system == EACCES && r.path == page
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(page), "root's page");
    // The layout has three pages, but the list page comes first and fails, so nothing was added.
    EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(WritePages, EmptyOutputFolderWritesNothing)
{
    TempDir dir;
    // Two blanks trim to an empty folder, which is reported before a path exists to write to.
    Request s = DefaultRequest(1, "  ");
    EXPECT_EQ(Write(s).kind, errors::Kind::OutputFolderEmpty);
}

} // namespace
