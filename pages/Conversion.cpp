#include "pages/Conversion.h"

#include "favorites/ScanList.h"
#include "favorites/ShortcutEntry.h"
#include "pages/Fragments.h"
#include "pages/PageFiles.h"
#include "pages/Texts.h"
#include "settings/SettingsFile.h"
#include "viewing/Maker.h"

#include <exception>

namespace pages {
namespace {

class PageBuilder {
public:
    explicit PageBuilder(const settings::SettingsRecord& s)
        : m_s(s), m_layout(s.nFORMAT == 1 || s.nFORMAT == 2 ? s.nFORMAT : 0), m_lines(s)
    {
        m_list = MakeListPageStart(s);
        if (m_layout != 0)
            m_index = MakeIndexPageStart(s);
    }

    // Room for the link lines of `entries` entries, so that the page text
    // grows without being copied again and again. Room that is never written
    // costs no memory; room that cannot be had is only not reserved.
    void Reserve(std::size_t entries)
    {
        try {
            m_list.reserve(m_list.size() + entries * (m_s.detail.strLFORMAT.size() + 256));
        } catch (const std::exception&) {
        }
    }

    // One decoded entry: a heading (and index entry) when it opens a folder
    // group, a link line when it has a URL.
    void Add(const favorites::TShortcutEntry& entry, RunResult& counts)
    {
        if (favorites::FolderChanged(entry, m_previous)) {
            ++counts.groups;
            OpenGroup(entry.folder);
        }
        if (!entry.strURL.empty()) {
            ++counts.links;
            m_lines.Append(m_list, entry.strTITLE, entry.strURL);
        }
    }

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

    const AnsiString& listText() const { return m_list; }
    const AnsiString& indexText() const { return m_index; }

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
    LinkLines m_lines;
    AnsiString m_list;
    AnsiString m_index;
    favorites::FolderPath m_previous;
    AnsiString m_lastTop;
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
    RunResult result;
    list.Clear();
    observer.EnterStage(RunStage::Scanning);
    favorites::ScanFolder(s.txtOKINI, list);

    const std::size_t rootLength = s.txtOKINI.size();
    PageBuilder pages(s);
    pages.Reserve(list.Count());
    observer.EnterStage(RunStage::Converting);
    // The count is read anew for every entry, as the list holds it at that moment.
    favorites::TShortcutEntry entry; // one for every entry, its texts reused
    for (std::size_t i = 0; i < list.Count(); ++i) {
        favorites::DecodeEntry(list.At(i), rootLength, entry);
        pages.Add(entry, result);
        result.entries = i + 1;
        observer.Progress(ProgressPercent(i + 1, list.Count()));
        if (!observer.AfterEntry()) {
            result.kind = RunResult::Kind::Stopped;
            return result;
        }
    }

    if (result.links == 0) {
        result.kind = RunResult::Kind::NoLinks;
        return result;
    }
    pages.Finish();

    observer.EnterStage(RunStage::Writing);
    const WriteResult written = WritePages(s, pages.listText(), pages.indexText());
    if (!written.ok) {
        result.kind = RunResult::Kind::CreateFailed;
        result.error = written.error;
        result.failedPath = written.path;
    }
    return result;
}

} // namespace pages
