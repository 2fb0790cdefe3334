// The conversion run: from the scan of the Favorites folder to the last page
// file. The window and zelk-convert share it and differ only in how they
// confirm, report, show progress and let other events run in between (their
// RunObserver).
//
// The run takes the settings record once, when it starts, and reads nothing
// else from the window while it is under way: a layout, file name or detailed
// setting changed during a run applies to the next run.
#pragma once

#include "platform/AnsiString.h"
#include "settings/SettingsRecord.h"

#include <cstddef>

namespace favorites {
class ScanList;
}

namespace pages {

enum class RunStage {
    Scanning,   // the scan is about to run: it lists the tree, reading no file
    Converting, // the entries are being turned into pages
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The run enters a stage. The window shows "解析中" before the scan and
    // must repaint at once, since the scan lets no event run.
    virtual void EnterStage(RunStage) {}
    // The progress after each entry, 0 to 100 (see ProgressPercent).
    virtual void Progress(int /*percent*/) {}
    // Called after every entry, after Progress: the window lets pending
    // events run here. Returning false stops the run at once (the window is
    // closing); nothing is then written.
    virtual bool AfterEntry() { return true; }
};

struct RunResult {
    enum class Kind {
        Written,      // every page file written
        NoLinks,      // no entry with a URL: nothing written or touched
        CreateFailed, // a page file could not be created; the ones before it stay written
        ReadFailed,   // a folder or shortcut could not be read: nothing written
        Stopped,      // AfterEntry asked to stop: nothing written
    };
    Kind kind = Kind::Written;
    int error = 0;         // CreateFailed, ReadFailed: the errno
    AnsiString failedPath; // CreateFailed, ReadFailed: the page, folder or shortcut
};

// The progress after entry k (1-based) of n: k / n rounded to single
// precision, times 100, the fraction dropped. 10 entries give 10, 20, 30, 40,
// 50, 60, 69, 80, 89, 100.
int ProgressPercent(std::size_t k, std::size_t n);

// The two checks before a run, in their order: the Favorites folder, then the
// output folder, each as typed, must be a folder.
enum class FolderCheck { Ok, FavoritesFolderInvalid, OutputFolderInvalid };
FolderCheck CheckFolders(const settings::SettingsRecord& s);

// Runs a conversion on the settings `s` (taken as they are now): empties
// `list`, scans `s.txtOKINI` into it, and converts it (ConvertList). The
// caller has asked for confirmation and passed CheckFolders. The scan's
// memory failure is thrown to the caller (errors::Failure).
RunResult Convert(const settings::SettingsRecord& s, favorites::ScanList& list,
                  RunObserver& observer);

// Builds the pages from the entries of `list` in order, each shortcut read
// and decoded in turn, and writes them to the output folder. `rootLength`:
// the bytes of the root's text with which every entry begins. A failure while
// writing into a page file that was created is thrown to the caller
// (errors::Failure); an output folder that is empty after trimming throws
// errors::RangeError.
RunResult ConvertList(const settings::SettingsRecord& s, const favorites::ScanList& list,
                      std::size_t rootLength, RunObserver& observer);

} // namespace pages
