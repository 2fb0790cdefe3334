#include "pages/Conversion.h"

#include "favorites/ScanList.h"
#include "favorites/ShortcutEntry.h"
#include "pages/Fragments.h"
#include "pages/Maker.h"
#include "pages/PageFiles.h"
#include "pages/PageText.h"
#include "pages/Texts.h"
#include "platform/Failure.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"
#include "settings/SettingsFile.h"


namespace pages {
namespace {

class PageBuilder {
public:
    explicit PageBuilder(const settings::SettingsRecord& s)
        : m_s(s), m_layout(s.nFORMAT == 1 || s.nFORMAT == 2 ? s.nFORMAT : 0)
    {
        m_list += MakeListPageStart(s);
        if (m_layout != 0)
            m_index += MakeIndexPageStart(s);
    }

    // One decoded entry: a heading (and index entry) when it opens a folder
    // group, a link line when it has a URL.
    void Add(const favorites::TShortcutEntry& entry)
    {
        if (favorites::FolderChanged(entry, m_previous))
            OpenGroup(entry.folder);
        if (!entry.strURL.empty()) {
            m_list += MakeLinkLine(m_s, entry.strTITLE, entry.strURL);
            m_hasLinks = true;
        }
    }

    bool hasLinks() const { return m_hasLinks; }

    // The friend-link section and the footers.
    void Finish()
    {
        const AnsiString& heading = texts::FriendHeading();
        m_list += MakeHeading(m_s, heading);
        m_list += MakeLinkLine(m_s, texts::FriendTitle(), maker::kHomePage);
        m_list += kPageFooter;
        if (m_layout == 1)
            m_index += MakeSideIndexEntry(m_s, heading, heading, "");
        else if (m_layout == 2)
            m_index += MakeTopIndexEntry(m_s, heading);
        if (m_layout != 0)
            m_index += kPageFooter;
    }

    atomicfile::Pieces listText() const { return m_list.Pieces(); }
    atomicfile::Pieces indexText() const { return m_index.Pieces(); }

private:
    void OpenGroup(const favorites::FolderPath& folder)
    {
        const AnsiString name = favorites::HeadingName(folder);
        m_list += MakeHeading(m_s, name);
        if (m_layout == 1) {
            // The index names a top-level folder in full once, and the groups
            // below it that follow, by the rest of their path after a dot.
            const AnsiString top = folder.levels.empty() ? AnsiString() : folder.levels.front();
            if (top == m_lastTop) {
                favorites::FolderPath below;
                if (!folder.levels.empty())
                    below.levels.assign(folder.levels.begin() + 1, folder.levels.end());
                m_index += MakeSideIndexEntry(m_s, favorites::HeadingName(below), name, kMiddleDot);
            } else {
                m_index += MakeSideIndexEntry(m_s, name, name, "");
                m_lastTop = top;
            }
        } else if (m_layout == 2) {
            m_index += MakeTopIndexEntry(m_s, name);
        }
    }

    const settings::SettingsRecord& m_s;
    const int m_layout;
    PageText m_list;
    PageText m_index;
    favorites::FolderPath m_previous;
    AnsiString m_lastTop;
    bool m_hasLinks = false;
};

} // namespace

int ProgressPercent(std::size_t k, std::size_t n)
{
    if (n == 0)
        return 0;
    const float fraction = static_cast<float>(static_cast<double>(k) / static_cast<double>(n));
    return static_cast<int>(static_cast<double>(fraction) * 100.0);
}

FolderCheck CheckFolders(const settings::SettingsRecord& s)
{
    if (!settings::FolderExists(s.txtOKINI))
        return FolderCheck::FavoritesFolderInvalid;
    if (!settings::FolderExists(s.txtLINKDIR))
        return FolderCheck::OutputFolderInvalid;
    return FolderCheck::Ok;
}

RunResult Convert(const settings::SettingsRecord& s, favorites::ScanList& list,
                  RunObserver& observer)
{
    list.Clear();
    observer.EnterStage(RunStage::Scanning);
    // Made before the scan: when memory has run out, nothing more is converted.
    static const AnsiString noRoom = sjis::FromUtf8("行を挿入できません");
    if (const errors::Error error = favorites::ScanFolder(sjis::ToFileName(s.txtOKINI), list)) {
        if (error.kind == errors::Kind::ListFull)
            throw errors::Failure(noRoom);
        RunResult result;
        result.kind = RunResult::Kind::ReadFailed;
        result.error = error.system;
        result.failedPath = sjis::FromFileName(error.path);
        return result;
    }
    return ConvertList(s, list, s.txtOKINI.size(), observer);
}

RunResult ConvertList(const settings::SettingsRecord& s, const favorites::ScanList& list,
                      std::size_t rootLength, RunObserver& observer)
{
    RunResult result;
    PageBuilder pages(s);
    observer.EnterStage(RunStage::Converting);
    // The count is read anew for every entry, as the list holds it at that moment.
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const favorites::TShortcutEntry entry = favorites::DecodeEntry(list.At(i), rootLength);
        if (entry.readError) {
            // A shortcut that could not be read (an I/O error): the pages
            // would lack its link, so nothing is written.
            result.kind = RunResult::Kind::ReadFailed;
            result.error = entry.readError.system;
            result.failedPath = sjis::FromFileName(entry.fsPath);
            return result;
        }
        pages.Add(entry);
        observer.Progress(ProgressPercent(i + 1, list.Count()));
        if (!observer.AfterEntry()) {
            result.kind = RunResult::Kind::Stopped;
            return result;
        }
    }

    if (!pages.hasLinks()) {
        result.kind = RunResult::Kind::NoLinks;
        return result;
    }
    pages.Finish();

    const WriteResult written = WritePages(s, pages.listText(), pages.indexText());
    switch (written.kind) {
    case WriteResult::Kind::Written:
        break;
    case WriteResult::Kind::CreateFailed:
        result.kind = RunResult::Kind::CreateFailed;
        result.error = written.error;
        result.failedPath = written.path;
        break;
    case WriteResult::Kind::WriteFailed:
        // A page that was created but could not be written whole: the
        // default error report, with the page and the system's reason.
        throw errors::Failure(written.path + ": " + syserr::MessageText(written.error));
    }
    return result;
}

} // namespace pages
