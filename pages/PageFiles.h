// The fixed parts of the pages, the output path rule, and the writing of the
// page files. Every page text is Shift-JIS with CR LF line breaks and reaches
// its file unchanged.
#pragma once

#include "platform/AnsiString.h"
#include "platform/AtomicFile.h"
#include "pages/Request.h"
#include "platform/Error.h"

#include <string>
#include <string_view>

namespace pages {

// "\r\n</body>\r\n</html>\r\n": the end of the link list page and the index page.
inline constexpr std::string_view kPageFooter = "\r\n</body>\r\n</html>\r\n";

// "<HTML>", "<HEAD>", the line that declares the encoding (Shift_JIS), the
// title, the style block as it is, "</HEAD>".
AnsiString MakePageHead(const PageSettings& s);

// The page head, "<BODY>", and the TOP heading.
AnsiString MakeListPageStart(const PageSettings& s);

// The page head, "<BODY>", the index page's title line and its TOP entry, in
// the form of the layout `s.nFORMAT` (1 or 2).
AnsiString MakeIndexPageStart(const PageSettings& s);

// The frame page of layout 1 (side by side) or 2 (one above the other); its
// head declares the encoding as the other pages' does.
AnsiString MakeFramePage(const PageSettings& s, Layout layout);

// Replaces the file `path` (file-system bytes) with `text`, atomically: a
// failed, interrupted or killed write leaves the old file whole (see
// atomicfile::Replace, which also says how symbolic links, permissions and
// unwritable folders are handled). A file that cannot be created (missing
// folder, denied access, read-only, not ours to write or not a regular file,
// empty name) gives CreateFailed and nothing is written; a failure while
// writing the bytes (a full disk) gives WriteFailed.
errors::Error WritePageFile(const std::string& path, const atomicfile::Pieces& text);
// Whether the file `path` holds exactly the bytes of `text` (false when it
// cannot be read).
bool HoldsExactly(const std::string& path, const atomicfile::Pieces& text);

// Writes the link list page, then in layouts 1 and 2 the index page and the
// frame page of that layout, to the request's page names in its output
// folder. Stops at the first page that cannot be created or written; the
// pages before it stay written. Pages of other layouts are left as they are.
// The caller holds the output folder's lock (OutputFolderLock).
errors::Error WritePages(const Request& request, const PageSettings& p,
                         const atomicfile::Pieces& listText, const atomicfile::Pieces& indexText);

// The exclusive lock (flock) on an output folder for the time its pages are
// written, so that two runs into one folder never mix their pages. A folder
// that cannot be opened is not locked: writing its pages then fails on its
// own, with the system's reason.
class OutputFolderLock {
public:
    explicit OutputFolderLock(const std::string& folder);
    ~OutputFolderLock();
    OutputFolderLock(const OutputFolderLock&) = delete;
    OutputFolderLock& operator=(const OutputFolderLock&) = delete;

    // Takes the lock when no other run holds it; false when one does.
    bool TryTake();
    // Waits until the lock is free and takes it.
    void Take();

private:
    int m_fd;
};

} // namespace pages
