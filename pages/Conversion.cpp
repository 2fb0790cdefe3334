#include "pages/Conversion.h"

#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/IconStore.h"
#include "favorites/ScanFolder.h"
#include "pages/DecodeEntry.h"
#include "pages/FavoritesTree.h"
#include "pages/Fragments.h"
#include "pages/Maker.h"
#include "pages/ModernPageFile.h"
#include "pages/PageFiles.h"
#include "pages/PageText.h"
#include "pages/RunMessages.h"
#include "pages/Texts.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/ShiftJis.h"

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace pages {
namespace {

class PageBuilder {
public:
    explicit PageBuilder(const PageSettings& s) : m_s(s), m_layout(s.layout)
    {
        m_list += MakeListPageStart(s);
        if (HasFrames(m_layout))
            m_index += MakeIndexPageStart(s);
    }

    // One decoded entry: a heading (and index entry) when it opens a folder
    // group, a link line when it has a URL.
    void Add(const TShortcutEntry& entry)
    {
        if (FolderChanged(entry, m_previous))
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
        const bool friends = m_s.detail.friendLinks;
        if (friends) {
            m_list += MakeHeading(m_s, heading);
            m_list += MakeLinkLine(m_s, texts::FriendTitle(), maker::kHomePage);
        }
        m_list += kPageFooter;
        if (friends && m_layout == Layout::SideFrames)
            m_index += MakeSideIndexEntry(m_s, heading, heading, "");
        else if (friends && m_layout == Layout::TopFrames)
            m_index += MakeTopIndexEntry(m_s, heading);
        if (HasFrames(m_layout))
            m_index += kPageFooter;
    }

    atomicfile::Pieces listText() const { return m_list.Pieces(); }
    atomicfile::Pieces indexText() const { return m_index.Pieces(); }

private:
    void OpenGroup(const FolderPath& folder)
    {
        const AnsiString name = HeadingName(folder);
        m_list += MakeHeading(m_s, name);
        if (m_layout == Layout::SideFrames) {
            // The index names a top-level folder in full once, and the groups
            // below it that follow, by the rest of their path after a dot.
            const AnsiString top = folder.levels.empty() ? AnsiString() : folder.levels.front();
            if (top == m_lastTop) {
                FolderPath below;
                if (!folder.levels.empty())
                    below.levels.assign(folder.levels.begin() + 1, folder.levels.end());
                m_index += MakeSideIndexEntry(m_s, HeadingName(below), name, kMiddleDot);
            } else {
                m_index += MakeSideIndexEntry(m_s, name, name, "");
                m_lastTop = top;
            }
        } else if (m_layout == Layout::TopFrames) {
            m_index += MakeTopIndexEntry(m_s, name);
        }
    }

    const PageSettings& m_s;
    const Layout m_layout;
    PageText m_list;
    PageText m_index;
    FolderPath m_previous;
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

namespace {

using errors::Kind;

// The kind of source the request names, after the checks: a Favorites folder
// must be a folder; where either may be taken, a regular file is taken for a
// bookmark file.
errors::Error CheckSource(const Request& request, SourceKind& kind)
{
    kind = request.sourceKind;
    if (request.sourceKind == SourceKind::BookmarkFile)
        return {};
    if (fileattr::FolderExistsAt(request.source)) {
        kind = SourceKind::FavoritesFolder;
        return {};
    }
    struct stat st {};
    if (kind == SourceKind::FolderOrBookmarkFile && ::stat(request.source.c_str(), &st) == 0
        && S_ISREG(st.st_mode)) {
        kind = SourceKind::BookmarkFile;
        return {};
    }
    return errors::Fail(Kind::FavoritesFolderInvalid, 0, request.source);
}

// A walk of the Favorites folder into the tree of `list`: whole, or with
// `kept` and the paths that changed since its last walk, only what changed.
// `walked`: the Favorites folder the list's tree was a walk of.
errors::Error Walk(const Request& request, ScanList& list, RunObserver& observer, Kept* kept,
                   const std::string& walked, const std::set<std::string>& changed)
{
    const auto stopping = [&observer] { return observer.Stopping(); };
    const auto passedOver = [&observer](const errors::Error& denied) { observer.Warning(denied); };
    if (kept && !changed.empty() && walked == request.source && !kept->throughLinks) {
        const favorites::RewalkResult result = favorites::RescanFolders(list.tree(), changed, stopping, passedOver);
        kept->throughLinks = result.throughLinks;
        if (!result.whole) {
            for (const std::string& path : changed)
                kept->urls.Forget(path);
            if (!result.error)
                kept->walked = walked;
            return result.error;
        }
    }
    if (kept)
        kept->urls.Clear();
    bool throughLinks = false;
    const errors::Error e = favorites::ScanFolder(request.source, list.tree(), stopping, passedOver, &throughLinks);
    // A root written with a slash at its end is named two ways (the watch
    // joins names with one slash, the walk adds one): it is walked whole.
    if (kept && !e && !request.source.ends_with('/')) {
        kept->walked = request.source;
        kept->throughLinks = throughLinks;
    }
    return e;
}

// Reads the source into the tree of `list` and puts its entries in the
// list's order: a Favorites folder walked (see Walk), with a folder entry
// for each of its folders when it is exported; a bookmark file read, its
// toolbar leading the first-level folders.
errors::Error ReadSource(const Request& request, SourceKind kind, ScanList& list, RunObserver& observer, Kept* kept,
                         const std::string& walked, const std::set<std::string>& changed)
{
    const ScanList::Order order = request.fileOrder ? ScanList::Order::AsAdded : ScanList::Order::Sorted;
    if (kind == SourceKind::FavoritesFolder) {
        if (const errors::Error e = Walk(request, list, observer, kept, walked, changed))
            return e;
        const bool wholeTree = request.makePages && RowOf(request.layout).wholeTree;
        ListOrder(list, order, false, !request.exportBookmarks.empty() || wholeTree);
        return {};
    }
    // The browser's own icons, for the views that show them.
    const bool icons = (request.makePages && RowOf(request.layout).wholeTree) || !request.exportBookmarks.empty();
    if (request.sources.empty()) {
        const bookmarks::Outcome read = bookmarks::ReadFile(request.source, list.tree());
        if (read.failure)
            return read.failure;
        if (read.warning)
            observer.Warning(read.warning);
        if (icons)
            bookmarks::AttachIcons(list.tree(), bookmarks::ReadIconStore(request.source));
    }
    // Several sources: each a first-level folder of its name.
    for (const Request::NamedSource& source : request.sources) {
        linktree::Folder tree;
        const bookmarks::Outcome read = bookmarks::ReadFile(source.path, tree);
        if (read.failure)
            return read.failure;
        if (read.warning)
            observer.Warning(read.warning);
        if (icons)
            bookmarks::AttachIcons(tree, bookmarks::ReadIconStore(source.path));
        list.tree().AddTree({.name = source.name}, std::move(tree));
    }
    ListOrder(list, order, true, false);
    return {};
}

// Run, and Rerun with `kept` (whose list is `list`).
errors::Error RunKeeping(const Request& request, ScanList& list, RunObserver& observer, Kept* kept,
                         const std::set<std::string>& changed)
{
    // Made before the walk: when memory runs out, its report needs no more.
    Tell(errors::Fail(Kind::ListFull), request);
    // The mark of the walk kept is taken away here and set again by a walk
    // that succeeds, so that a run that fails on the way reads everything
    // anew next time.
    const std::string walked = kept ? std::exchange(kept->walked, {}) : std::string();
    SourceKind kind;
    const errors::Error checked = CheckSource(request, kind);
    if (checked || kind != SourceKind::FavoritesFolder || walked != request.source)
        list = ScanList();
    if (checked)
        return checked;
    if (request.makePages && !fileattr::FolderExistsAt(request.outputFolder))
        return errors::Fail(Kind::OutputFolderInvalid, 0, request.outputFolder);
    if (errors::Error e = CheckExportPath(request))
        return e;

    observer.EnterStage(RunStage::Scanning);
    if (errors::Error e = ReadSource(request, kind, list, observer, kept, walked, changed))
        return e;
    if (observer.Stopping())
        return errors::Fail(Kind::Stopped);

    // A Favorites folder's tree in the pages' order, for the views that
    // read a tree: the modern page and the export.
    const bool wholeTree = request.makePages && RowOf(request.layout).wholeTree;
    linktree::Folder favorites;
    if (kind == SourceKind::FavoritesFolder && (wholeTree || !request.exportBookmarks.empty())) {
        observer.EnterStage(RunStage::Converting);
        if (errors::Error e = FavoritesTree(list, observer, favorites))
            return e;
    }
    const linktree::Folder& tree = kind == SourceKind::FavoritesFolder ? favorites : list.tree();
    if (wholeTree) {
        if (observer.Stopping())
            return errors::Fail(Kind::Stopped);
        if (errors::Error e = WriteModernPage(request, tree, observer))
            return e;
    } else if (request.makePages) {
        if (errors::Error e = ConvertList(request, list, observer, kept ? &kept->urls : nullptr))
            return e;
    }
    if (!request.exportBookmarks.empty()) {
        if (observer.Stopping())
            return errors::Fail(Kind::Stopped);
        return bookmarks::Export(tree, request.exportBookmarks, request.exportFormat);
    }
    return {};
}

} // namespace

errors::Error Run(const Request& request, ScanList& list, RunObserver& observer)
{
    return RunKeeping(request, list, observer, nullptr, {});
}

errors::Error Rerun(const Request& request, Kept& kept, const std::set<std::string>& changed, RunObserver& observer)
{
    return RunKeeping(request, kept.list, observer, &kept, changed);
}

errors::Error CheckExportPath(const Request& request)
{
    if (!request.makePages || request.exportBookmarks.empty())
        return {};
    const errors::Expected<std::vector<std::string>> pages = PagePaths(request);
    if (!pages)
        return pages.error();
    for (const std::string& page : *pages)
        if (atomicfile::SameTarget(page, request.exportBookmarks))
            return errors::Fail(Kind::SameFile, 0, request.exportBookmarks);
    return {};
}

errors::Error ConvertList(const Request& request, const ScanList& list, RunObserver& observer,
                          favorites::KnownUrls* known)
{
    // The clock that stamps files, so that a file changed from now on is
    // never older than the run.
    struct timespec started {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &started);
    const PageSettings settings = PageSettingsOf(request);
    PageBuilder pages(settings);
    observer.EnterStage(RunStage::Converting);
    TShortcutEntry entry;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        // A folder listed for the export is no part of the pages.
        if (const ScanEntry& scanned = list.At(i); scanned.link) {
            DecodeEntry(scanned, entry, known);
            // A shortcut that could not be read (an I/O error): the pages
            // would lack its link, so nothing is written. One that may not
            // be read is passed over, as Windows passes it over.
            if (entry.readError.kind == Kind::Denied)
                observer.Warning(entry.readError);
            else if (entry.readError)
                return entry.readError;
            pages.Add(entry);
        }
        observer.Progress(ProgressPercent(i + 1, list.Count()));
        if (observer.Stopping())
            return errors::Fail(Kind::Stopped);
    }

    if (!pages.hasLinks())
        return errors::Fail(Kind::NoLinks);
    pages.Finish();

    return WriteUnderLock(request, started, observer,
                          [&] { return WritePages(request, settings, pages.listText(), pages.indexText()); });
}

errors::Error WriteUnderLock(const Request& request, const struct timespec& started, RunObserver& observer,
                             const std::function<errors::Error()>& write)
{
    // Another run writing into the same folder is waited for; the run may be
    // asked to stop meanwhile, and then writes nothing.
    const errors::Expected<std::string> path = MakeOutputPath(request.outputFolder, "");
    if (!path)
        return path.error();
    const std::string& folder = *path;
    OutputFolderLock lock(folder);
    if (!lock.TryTake()) {
        observer.WaitingForOutputFolder();
        lock.Take();
    }
    if (observer.Stopping())
        return errors::Fail(Kind::Stopped);
    // What a run killed before its rename left behind; no other run is
    // writing here now.
    atomicfile::RemoveLeftoverTemporaries(folder, started);
    return write();
}

} // namespace pages
