#include "pages/PageFiles.h"

#include "pages/Fragments.h"
#include "platform/AtomicFile.h"
#include "platform/Failure.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pages {
namespace {

WaitNotice& Notice()
{
    static WaitNotice notice;
    return notice;
}

FileNameConversion& Conversion()
{
    static FileNameConversion conversion;
    return conversion;
}

std::string ToFileName(std::string_view path)
{
    return Conversion() ? Conversion()(path) : sjis::ToFileName(path);
}

// The exclusive lock on the output folder for the time its pages are written.
// A folder that cannot be opened is not locked: writing its pages then fails
// on its own, with the system's reason.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EWOULDBLOCK && Notice())
            Notice()();
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // gives the lock back
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// "<TITLE>お気に入り</TITLE>\r\n" in Shift-JIS.
const AnsiString& TitleLine()
{
    static const AnsiString line = sjis::FromUtf8("<TITLE>お気に入り</TITLE>\r\n");
    return line;
}

} // namespace

AnsiString MakePageHead(const settings::SettingsRecord& s)
{
    AnsiString head = "<HTML>\r\n<HEAD>\r\n";
    head += TitleLine();
    head += s.detail.strSTYLE;
    head += "</HEAD>\r\n";
    return head;
}

AnsiString MakeListPageStart(const settings::SettingsRecord& s)
{
    AnsiString text = MakePageHead(s);
    text += "<BODY>";
    text += "\r\n";
    text += ReplacePlaceholder(s.detail.strMFORMAT, kAnchor, "<A NAME=\"TOP\">TOP</A>");
    text += "<BR>\r\n";
    return text;
}

AnsiString MakeIndexPageStart(const settings::SettingsRecord& s)
{
    static const AnsiString titleLine =
        sjis::FromUtf8("<FONT SIZE=3><B>お気に入り</B></FONT><HR>\r\n");
    AnsiString text = MakePageHead(s);
    text += "<BODY>";
    text += titleLine;
    text += "\r\n";
    text += ReplacePlaceholder(s.detail.strIMFORMAT, kAnchor,
                               "<A HREF=\"" + s.txtLINKFILE + "#TOP\" TARGET=\""
                                   + s.detail.strFRAME2 + "\">TOP</A>");
    if (s.nFORMAT == 1)
        text += "<BR>";
    text += "\r\n";
    return text;
}

AnsiString MakeFramePage(const settings::SettingsRecord& s, int layout)
{
    AnsiString page = "<HTML>\r\n<HEAD>\r\n";
    page += TitleLine();
    page += "</HEAD>\r\n";
    page += layout == 1 ? "  <FRAMESET COLS=\"25%,*\">\r\n" : "  <FRAMESET ROWS=\"25%,*\">\r\n";
    page += "    <FRAME SRC=\"" + s.txtLINKIDXFILE + "\" name=\"" + s.detail.strFRAME1
            + "\" scrolling=\"auto\">\r\n";
    page += "    <FRAME SRC=\"" + s.txtLINKFILE + "\" name=\"" + s.detail.strFRAME2
            + "\" scrolling=\"auto\">\r\n";
    page += "  </FRAMESET>\r\n";
    page += "  <NOFRAMES>\r\n";
    page += "    <BODY>\r\n";
    page += "    </BODY>\r\n";
    page += "  </NOFRAMES>\r\n";
    page += "</HTML>\r\n";
    return page;
}

AnsiString OutputFolderWithSeparator(std::string_view outputFolder)
{
    AnsiString folder = ansi::Trim(outputFolder);
    if (folder.empty())
        throw errors::RangeError();
    if (!ansi::EndsWithChar(folder, '/'))
        folder += '/';
    return folder;
}

AnsiString MakeOutputPath(std::string_view outputFolder, std::string_view fileName)
{
    return OutputFolderWithSeparator(outputFolder) + ansi::Trim(fileName);
}

WriteResult WritePageFile(const AnsiString& path, const atomicfile::Pieces& text)
{
    const errors::Error result = atomicfile::Replace(ToFileName(path), text);
    if (!result)
        return {};
    if (result.kind == errors::Kind::CreateFailed)
        return {WriteResult::Kind::CreateFailed, result.system, path};
    return {WriteResult::Kind::WriteFailed, result.system, path};
}

WriteResult WritePages(const settings::SettingsRecord& s, const atomicfile::Pieces& listText,
                       const atomicfile::Pieces& indexText)
{
    const FolderLock lock(ToFileName(OutputFolderWithSeparator(s.txtLINKDIR)));
    WriteResult result = WritePageFile(MakeOutputPath(s.txtLINKDIR, s.txtLINKFILE), listText);
    if (!result.ok() || (s.nFORMAT != 1 && s.nFORMAT != 2))
        return result;
    result = WritePageFile(MakeOutputPath(s.txtLINKDIR, s.txtLINKIDXFILE), indexText);
    if (!result.ok())
        return result;
    const AnsiString framePage = MakeFramePage(s, s.nFORMAT);
    return WritePageFile(MakeOutputPath(s.txtLINKDIR, s.txtFRAME), {framePage});
}

WaitNotice SetOutputFolderWaitNotice(WaitNotice notice)
{
    return std::exchange(Notice(), std::move(notice));
}

FileNameConversion SetFileNameConversion(FileNameConversion conversion)
{
    return std::exchange(Conversion(), std::move(conversion));
}

} // namespace pages
