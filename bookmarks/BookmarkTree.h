// A tree of bookmarks as a browser keeps it: folders that hold links and
// folders. The readers of the bookmark files fill it from their UTF-8 texts;
// it holds them as Shift-JIS, as everything else in the program, and puts
// them into a scan list the way a Favorites folder of the same tree would.
#pragma once

#include "favorites/ScanList.h"
#include "platform/AnsiString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bookmarks {

struct Link {
    AnsiString title;
    std::string utf8Title; // the title exactly as the file gives it, for the export
    AnsiString url;
    std::optional<std::int64_t> added; // seconds since 1970, when the file says
};

class Folder {
public:
    explicit Folder(AnsiString name = AnsiString()) : m_name(std::move(name)) {}
    // Folders of any depth are taken apart without recursion.
    ~Folder();
    Folder(Folder&&) = default;
    Folder& operator=(Folder&&) = default;

    const AnsiString& name() const { return m_name; }
    const std::vector<Link>& links() const { return m_links; }
    const std::vector<std::unique_ptr<Folder>>& folders() const { return m_folders; }

    // The sub-folder of that name, made when there is none yet. As in a file
    // system, one folder holds one sub-folder of a name: two of the same name
    // are one. A "/" in the name, which a folder name cannot hold, becomes the
    // full-width "／".
    Folder& Sub(std::string_view utf8Name);

    // Adds a bookmark. One without a URL (after blanks at its ends are
    // removed) and Firefox's "place:" queries are no links and are left out.
    // The title becomes Shift-JIS (what it cannot hold as "&#N;"), the URL too
    // (what it cannot hold percent-encoded as UTF-8).
    void AddLink(std::string_view utf8Title, std::string_view utf8Url,
                 std::optional<std::int64_t> added);

    // Links in this folder and every folder below it.
    std::size_t LinkCount() const;

private:
    AnsiString m_name;
    std::vector<Link> m_links;
    std::vector<std::unique_ptr<Folder>> m_folders;
    std::unordered_map<AnsiString, std::size_t> m_byName;
};

// Adds every link of the tree to `list`, each as a shortcut file of its title
// in the folder of its path below `rootText` would stand there: the entry's
// text is the folder path, "/ " and the title (its "/" as "／") with ".url",
// so that it takes the place that file would take in the list order. The
// entry carries its title exactly and its URL. A folder's own links come
// before its sub-folders, each in the order of the file.
void AddToList(const Folder& root, const AnsiString& rootText, favorites::ScanList& list);

} // namespace bookmarks
