// What a conversion is asked to do: its source, where the pages go and what
// they look like, and whether the tree is also exported as a bookmark file.
// The window and zelk-convert each describe their work in one of these and
// hand it to the same engine (pages::Run). Paths are the file system's own
// bytes, exactly as typed or given; the pages' own texts are Shift-JIS and are
// made from these at the engine's edge.
#pragma once

#include "bookmarks/BookmarkExport.h"
#include "pages/Layout.h"
#include "platform/AnsiString.h"
#include "platform/Expected.h"
#include "settings/SettingsRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace pages {

// What the links come from.
enum class SourceKind {
    FavoritesFolder,      // a tree of shortcut files
    BookmarkFile,         // a browser's bookmark file (Netscape HTML or Chromium JSON)
    FolderOrBookmarkFile, // whichever of the two the path names
};

struct Request {
    SourceKind sourceKind = SourceKind::FavoritesFolder;
    std::string source;     // the Favorites folder or the bookmark file
    // Several bookmark sources in one run: each read into a first-level
    // folder of its name, in this order. Empty: `source` alone, read as it
    // is; otherwise `source` is the first of them.
    struct NamedSource {
        std::string path; // a bookmark file or a browser's profile folder
        std::string name; // UTF-8, as --list-browsers names a browser
    };
    std::vector<NamedSource> sources;
    bool fileOrder = false; // bookmarks in the order of their file, not the list order
                            // (the window sets it only for a bookmark file)

    bool makePages = true;    // false: only the export, no page is made or checked
    std::string outputFolder; // as typed; trimmed when the paths are made
    std::string listFile = "link.html";
    std::string indexFile = "linkidx.html";
    std::string frameFile = "frame.html";
    Layout layout = Layout::List;
    settings::DetailedSettings detail;
    // The modern page's title (UTF-8); empty: the source's name.
    std::string title;
    // The modern page's language: "ja" or "en".
    std::string language = "ja";

    std::string exportBookmarks; // a bookmark file to write the tree to; empty: none
    bookmarks::ExportFormat exportFormat = bookmarks::ExportFormat::ByName;
    // A page whose file already holds exactly the new bytes is left as it
    // is (its modification time kept); the watch asks for this, a run writes
    // every page.
    bool keepUnchangedPages = false;
};

// What the texts of the pages are made of: the detailed settings, the layout
// and the page names as the pages' links and frames name them (Shift-JIS).
struct PageSettings {
    settings::DetailedSettings detail;
    Layout layout = Layout::List;
    AnsiString listFile = "link.html";
    AnsiString indexFile = "linkidx.html";
    AnsiString frameFile = "frame.html";
};

// Whether the request's layout is one of the two frame layouts, which write
// an index page and a frame page besides the link list page.
bool HasFrames(const Request& request);

// The page settings of a request: its page names as text (sjis::FromFileName).
PageSettings PageSettingsOf(const Request& request);

// The path of a page: the output folder trimmed, a "/" unless it ends in one,
// the trimmed file name; all as bytes (file-system bytes or Shift-JIS text
// alike: a "/" is never part of a longer character in either).
// OutputFolderEmpty when the trimmed folder is empty: it has no last
// character to look at.
errors::Expected<std::string> MakeOutputPath(std::string_view outputFolder, std::string_view fileName);

// The pages the request writes: the link list page, then in the frame
// layouts the index page and the frame page. None when it makes no pages.
errors::Expected<std::vector<std::string>> PagePaths(const Request& request);

// The page that shows the whole result: the link list page in layout 0, the
// frame page in the frame layouts.
errors::Expected<std::string> ResultPagePath(const Request& request);

// The request the window's settings describe: the Favorites field as the
// source (a folder or a bookmark file), its edits as the output, all typed
// texts turned into file-system bytes.
Request RequestOf(const settings::SettingsRecord& record);

} // namespace pages
