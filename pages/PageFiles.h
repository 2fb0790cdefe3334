// The fixed parts of the pages, the output path rule, and the writing of the
// page files. Every page text is Shift-JIS with CR LF line breaks and reaches
// its file unchanged.
#pragma once

#include "platform/AnsiString.h"
#include "platform/AtomicFile.h"
#include "settings/SettingsRecord.h"

#include <functional>
#include <string>
#include <string_view>

namespace pages {

// "\r\n</body>\r\n</html>\r\n": the end of the link list page and the index page.
inline constexpr std::string_view kPageFooter = "\r\n</body>\r\n</html>\r\n";

// "<HTML>", "<HEAD>", the title, the style block as it is, "</HEAD>".
AnsiString MakePageHead(const settings::SettingsRecord& s);

// The page head, "<BODY>", and the TOP heading.
AnsiString MakeListPageStart(const settings::SettingsRecord& s);

// The page head, "<BODY>", the index page's title line and its TOP entry, in
// the form of the layout `s.nFORMAT` (1 or 2).
AnsiString MakeIndexPageStart(const settings::SettingsRecord& s);

// The frame page of layout 1 (side by side) or 2 (one above the other).
AnsiString MakeFramePage(const settings::SettingsRecord& s, int layout);

// The trimmed output folder followed by "/" unless its last character is one
// already (a double-byte character counts as one character). Throws
// errors::RangeError when the trimmed folder is empty.
AnsiString OutputFolderWithSeparator(std::string_view outputFolder);

// The path of a page: OutputFolderWithSeparator(outputFolder) followed by the
// trimmed file name. Throws errors::RangeError for an empty trimmed folder.
AnsiString MakeOutputPath(std::string_view outputFolder, std::string_view fileName);

// The outcome of writing page files. On a failure `error` holds the errno
// and `path` the page that could not be created or written.
struct WriteResult {
    enum class Kind {
        Written,
        CreateFailed, // nothing of this page was written
        WriteFailed,  // created, but its bytes could not be written; the old page stays
    };
    Kind kind = Kind::Written;
    int error = 0;
    AnsiString path;
    bool ok() const { return kind == Kind::Written; }
};

// Replaces the file `path` with `text`, atomically: a failed, interrupted or
// killed write leaves the old file whole (see atomicfile::Replace, which also
// says how symbolic links, permissions and unwritable folders are handled).
// A file that cannot be created (missing folder, denied access, read-only,
// not ours to write or not a regular file, empty name) gives a failed result
// and nothing is written. A failure while writing the bytes (a full disk)
// gives a WriteFailed result.
WriteResult WritePageFile(const AnsiString& path, const atomicfile::Pieces& text);

// Writes the link list page, then in layouts 1 and 2 the index page and the
// frame page of that layout, to the paths of the three file name edits in the
// output folder. Stops at the first page that cannot be created; the pages
// before it stay written. Pages of other layouts are left as they are.
//
// While it writes, the run holds an exclusive lock (flock) on the output
// folder, so that two runs into one folder never mix their pages: a second
// run waits here until the first one has written all of its pages.
WriteResult WritePages(const settings::SettingsRecord& s, const atomicfile::Pieces& listText,
                       const atomicfile::Pieces& indexText);

// Called, once, when WritePages finds the output folder locked by another run
// and is about to wait for it. Empty: wait without a word. Gives the notice
// that was set before.
using WaitNotice = std::function<void()>;
WaitNotice SetOutputFolderWaitNotice(WaitNotice notice);

// How page paths become file-system bytes: sjis::ToFileName unless a caller
// that knows the exact bytes of some of its texts says otherwise. Gives the
// conversion that was set before.
using FileNameConversion = std::function<std::string(std::string_view path)>;
FileNameConversion SetFileNameConversion(FileNameConversion conversion);

} // namespace pages
