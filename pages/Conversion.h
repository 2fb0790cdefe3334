// The conversion run: from the request's source to the last page file (and
// the exported bookmark file). The window and zelk-convert share it and
// differ only in how they report, show progress and ask it to stop (their
// RunObserver). It reads nothing but its request: a layout, file name or
// detailed setting changed while it runs applies to the next run.
//
// The run touches the file system throughout, so the window runs it on a
// thread of its own; its observer is then called on that thread.
#pragma once

#include "favorites/KnownUrls.h"
#include "pages/Request.h"
#include "pages/ScanList.h"
#include "platform/Error.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <set>
#include <string>

namespace pages {

enum class RunStage {
    Scanning,   // the checks passed; the source is being read
    Converting, // the entries are being turned into pages
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The run enters a stage.
    virtual void EnterStage(RunStage) {}
    // The progress after each entry, 0 to 100 (see ProgressPercent).
    virtual void Progress(int /*percent*/) {}
    // The output folder is locked by another run, and this one waits for it.
    virtual void WaitingForOutputFolder() {}
    // Something the user may want to know that does not stop the run: a
    // bookmark file that ends early (Truncated), a folder or shortcut passed
    // over for want of permission (Denied), as Windows passes it over.
    virtual void Warning(const errors::Error&) {}
    // Asked after every entry and before anything is written: true stops the
    // run, and then nothing is written.
    virtual bool Stopping() { return false; }
};

// The progress after entry k (1-based) of n: k / n rounded to single
// precision, times 100, the fraction dropped. 10 entries give 10, 20, 30, 40,
// 50, 60, 69, 80, 89, 100.
int ProgressPercent(std::size_t k, std::size_t n);

// The whole run on `request`, in this order:
// - the checks: the source is a folder (FavoritesFolderInvalid), or a file
//   where a bookmark file may be taken; then, when pages are made, the output
//   folder is one (OutputFolderInvalid), and the export is none of the
//   pages (SameFile, the export's path: see CheckExportPath);
// - the source read into the link tree of `list` (emptied first): the
//   Favorites folder walked (ReadFailed, ListFull) or the bookmark file read
//   (SourceUnreadable, NotBookmarks); then its entries put in the list's
//   order (ListOrder), with the Favorites folder's folders when it is
//   exported;
// - the pages built entry by entry (ReadFailed for a shortcut that cannot be
//   read, NoLinks when no entry has a URL) and written under the output
//   folder's lock (CreateFailed, WriteFailed);
// - the export, when asked for (NoLinks, CreateFailed, WriteFailed): of the
//   bookmark file's tree as read, or of the Favorites folder's tree in the
//   list's order (FavoritesTree).
// Stopped when the observer asks the run to stop; nothing is written then.
// What ends the run is returned; `list` keeps what was read.
errors::Error Run(const Request& request, ScanList& list, RunObserver& observer);

// What the watch keeps from one run of a request to the next, so that a run
// after a change does only the work that changed: the last run's list, whose
// tree is the last walk of the Favorites folder, and the URLs read from its
// shortcuts.
struct Kept {
    ScanList list;
    std::string walked;        // the Favorites folder the list's tree is a walk of; empty: none
    bool throughLinks = false; // that walk met a symbolic link to a folder
    favorites::KnownUrls urls;
};

// Run, for the watch: `changed` holds the paths the kernel reported since
// the last run of `kept` (empty: everything is read anew). A Favorites
// folder walked before, without symbolic links to folders, has only the
// folders that hold a changed path listed again (favorites::RescanFolders)
// and only the changed shortcuts read again; anything else is a whole Run
// into `kept.list`.
errors::Error Rerun(const Request& request, Kept& kept, const std::set<std::string>& changed, RunObserver& observer);

// Whether the request's export may be written: SameFile with the export's
// path when it leads to the same file as one of the pages the request makes
// (atomicfile::SameTarget), for the one would replace the other; empty when
// no export or no page is asked for.
errors::Error CheckExportPath(const Request& request);

// Builds the pages from the entries of `list` in order, each decoded in turn
// (a Favorites shortcut read then, or taken from `known`; a folder entry
// passed over), and writes them.
errors::Error ConvertList(const Request& request, const ScanList& list, RunObserver& observer,
                          favorites::KnownUrls* known = nullptr);

// Writes into the request's output folder under its lock (OutputFolderLock):
// another run writing there is waited for, and the run may be asked to stop
// meanwhile (Stopped, nothing written); what a run killed before its rename
// left behind (temporary files older than `started`) is removed; then
// `write` writes.
errors::Error WriteUnderLock(const Request& request, const struct timespec& started, RunObserver& observer,
                             const std::function<errors::Error()>& write);

} // namespace pages
