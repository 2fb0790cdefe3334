/*
 * Builds the opening parts of the list and index pages and the whole frame page, then puts
 * finished texts on disk. The list and index pages share one head; the frame page assembles its
 * own. Writing makes the path first, then compares with the file already there if the request asks
 * for it, then replaces the file atomically. WritePages does not take the folder lock itself: its
 * caller holds an OutputFolderLock around the call.
 */
#include "pages/PageFiles.h"

#include "pages/Fragments.h"
#include "platform/AtomicFile.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pages {
namespace {

// The start of every page: its encoding declared on the line after <HEAD>,
// so that a browser never guesses it from the bytes (a mostly ASCII page's
// Japanese would then show as mojibake).
constexpr std::string_view kHeadStart =
    "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n";

// "<TITLE>お気に入り</TITLE>\r\n" in Shift-JIS.
const AnsiString& TitleLine()
{
    // Converted on the first call only; later calls return the same string, so the reference stays
    // valid.
    static const AnsiString line = sjis::FromUtf8("<TITLE>お気に入り</TITLE>\r\n");
    return line;
}

} // namespace

AnsiString MakePageHead(const PageSettings& s)
{
    AnsiString head(kHeadStart);
    head += TitleLine();
    head += s.detail.strSTYLE;
    head += "</HEAD>\r\n";
    return head;
}

AnsiString MakeListPageStart(const PageSettings& s)
{
    AnsiString text = MakePageHead(s);
    text += "<BODY>";
    text += "\r\n";
    text += ReplacePlaceholder(s.detail.strMFORMAT, kAnchor, "<A NAME=\"TOP\">TOP</A>");
    text += "<BR>\r\n";
    return text;
}

AnsiString MakeIndexPageStart(const PageSettings& s)
{
    static const AnsiString titleLine =
        sjis::FromUtf8("<FONT SIZE=3><B>お気に入り</B></FONT><HR>\r\n");
    AnsiString text = MakePageHead(s);
    text += "<BODY>";
    text += titleLine;
    text += "\r\n";
    // The index page is shown in the frame strFRAME1, so its TOP link names strFRAME2, the frame
    // that loads the list page.
    text += ReplacePlaceholder(s.detail.strIMFORMAT, kAnchor,
                               "<A HREF=\"" + s.listFile + "#TOP\" TARGET=\""
                                   + s.detail.strFRAME2 + "\">TOP</A>");
    if (s.layout == Layout::SideFrames)
        text += "<BR>";
    text += "\r\n";
    return text;
}

AnsiString MakeFramePage(const PageSettings& s, Layout layout)
{
    // The head is put together here rather than by MakePageHead, which would add the style block.
    AnsiString page(kHeadStart);
    page += TitleLine();
    page += "</HEAD>\r\n";
    page += layout == Layout::SideFrames ? "  <FRAMESET COLS=\"25%,*\">\r\n" : "  <FRAMESET ROWS=\"25%,*\">\r\n";
    page += "    <FRAME SRC=\"" + s.indexFile + "\" name=\"" + s.detail.strFRAME1
            + "\" scrolling=\"auto\">\r\n";
    page += "    <FRAME SRC=\"" + s.listFile + "\" name=\"" + s.detail.strFRAME2
            + "\" scrolling=\"auto\">\r\n";
    page += "  </FRAMESET>\r\n";
    page += "  <NOFRAMES>\r\n";
    page += "    <BODY>\r\n";
    page += "    </BODY>\r\n";
    page += "  </NOFRAMES>\r\n";
    page += "</HTML>\r\n";
    return page;
}

errors::Error WritePageFile(const std::string& path, const atomicfile::Pieces& text)
{
    return atomicfile::Replace(path, text);
}

bool HoldsExactly(const std::string& path, const atomicfile::Pieces& text)
{
    // O_NONBLOCK keeps the open from hanging when the path is a FIFO without a writer; the S_ISREG
    // test below then turns down whatever is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    std::size_t size = 0;
    for (std::string_view piece : text)
        size += piece.size();
    struct stat st {};
    // A different size settles the answer without reading a byte. With equal sizes the loop below
    // reads as many bytes as each piece has and stops at the first piece that differs.
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == size;
    std::string buffer;
    for (std::size_t i = 0; same && i < text.size(); ++i) {
        buffer.resize(text[i].size());
        std::size_t got = 0;
        // A read may return fewer bytes than asked for, so it repeats until the piece is full. End
        // of file or an error leaves `got` short, which counts as different: a file cut off
        // meanwhile is simply written anew.
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        same = got == buffer.size() && buffer == text[i];
    }
    ::close(fd);
    return same;
}

namespace {

// Writes one page, unless the request keeps a page that holds the same bytes.
errors::Error WritePageOf(const Request& request, const std::string& path, const atomicfile::Pieces& text)
{
    if (request.keepUnchangedPages && HoldsExactly(path, text))
        return {};
    return WritePageFile(path, text);
}

} // namespace

errors::Error WritePages(const Request& request, const PageSettings& p,
                         const atomicfile::Pieces& listText, const atomicfile::Pieces& indexText)
{
    const auto write = [&](std::string_view name, const atomicfile::Pieces& text) -> errors::Error {
        const errors::Expected<std::string> path = MakeOutputPath(request.outputFolder, name);
        return path ? WritePageOf(request, *path, text) : path.error();
    };
    // An error converts to true, so a failed list page ends the run before the index page is
    // touched.
    if (errors::Error e = write(request.listFile, listText))
        return e;
    if (!HasFrames(p.layout))
        return {};
    if (errors::Error e = write(request.indexFile, indexText))
        return e;
    // The frame page goes last: when it is replaced, the two pages it loads are already in place.
    return write(request.frameFile, {MakeFramePage(p, p.layout)});
}

// O_CLOEXEC matters for the lock too: a program started meanwhile does not inherit the descriptor,
// which would keep the lock held after this object is gone.
OutputFolderLock::OutputFolderLock(const std::string& folder)
    : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

OutputFolderLock::~OutputFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // gives the lock back
}

bool OutputFolderLock::TryTake()
{
    // Only EWOULDBLOCK means that another holder has the lock. An unopened folder or another flock
    // error also gives true, so the caller goes on without a lock instead of waiting for one it
    // cannot get.
    return m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

void OutputFolderLock::Take()
{
    if (m_fd < 0)
        return;
    // A signal can interrupt the wait, which then starts again; other errors end it without the
    // lock.
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

} // namespace pages
