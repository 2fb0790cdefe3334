// A tree of bookmarks as a browser keeps it: folders that hold links,
// folders and separators in the browser's order, with the browser's roles
// for its toolbar and other bookmarks, the dates it knows and the
// descriptions it keeps. The readers of the bookmark files fill it from their
// UTF-8 texts; it keeps those texts exactly, for the export, and holds them
// as Shift-JIS too, as everything else in the program, for the pages, which
// it makes by putting the links into a scan list the way a Favorites folder
// of the same tree would be.
#pragma once

#include "favorites/ScanList.h"
#include "platform/AnsiString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bookmarks {

// What a browser keeps a folder for. The toolbar and the other (unfiled)
// bookmarks are marked in a Netscape file as PERSONAL_TOOLBAR_FOLDER and
// UNFILED_BOOKMARKS_FOLDER, so that an import puts them back in their places.
enum class Role { None, Toolbar, Unfiled, Mobile };

// Seconds since 1970; unknown when the file does not say.
using Time = std::optional<std::int64_t>;

// A bookmark as a reader finds it, all texts UTF-8.
struct NewLink {
    std::string_view title{};
    std::string_view url{};
    Time added{};
    Time modified{};
    std::string_view description{};
};

// A folder as a reader finds it, all texts UTF-8.
struct NewFolder {
    std::string_view name{};
    Role role = Role::None;
    Time added{};
    Time modified{};
    std::string_view description{};
};

struct Link {
    // For the pages: Shift-JIS (what it cannot hold as "&#N;"); a bookmark
    // without a title is shown by its URL, as browsers show it.
    AnsiString title;
    // Shift-JIS, what it cannot hold percent-encoded as UTF-8.
    AnsiString url;
    // For the export: exactly as the file gives them (the URL without the
    // blanks at its ends).
    std::string utf8Title;
    std::string utf8Url;
    Time added;
    Time modified;
    std::string description;
};

class Folder {
public:
    // One entry of a folder, in the browser's order.
    struct Item {
        enum class Kind { Link, Folder, Separator };
        Kind kind;
        std::size_t index; // into links() or folders(); 0 for a separator
    };

    Folder() = default;
    explicit Folder(const NewFolder& folder);
    // Folders of any depth are taken apart without recursion.
    ~Folder();
    Folder(Folder&&) = default;
    Folder& operator=(Folder&&) = default;

    // For the pages: Shift-JIS, a "/" (which a folder name on disk cannot
    // hold) as the full-width "／".
    const AnsiString& name() const { return m_name; }
    // For the export: exactly as the file gives it.
    const std::string& utf8Name() const { return m_utf8Name; }
    Role role() const { return m_role; }
    const Time& added() const { return m_added; }
    const Time& modified() const { return m_modified; }
    const std::string& description() const { return m_description; }

    const std::vector<Link>& links() const { return m_links; }
    const std::vector<std::unique_ptr<Folder>>& folders() const { return m_folders; }
    const std::vector<Item>& items() const { return m_items; }

    // Adds a sub-folder after what the folder holds so far. Two sub-folders
    // may have the same name, as in a browser; the pages show them as one.
    Folder& AddFolder(const NewFolder& folder);

    // Adds a bookmark. One without a URL (after blanks at its ends are
    // removed) and Firefox's "place:" queries are no links and are left out.
    void AddLink(const NewLink& link);

    void AddSeparator();

    // Links in this folder and every folder below it.
    std::size_t LinkCount() const;

private:
    AnsiString m_name;
    std::string m_utf8Name;
    Role m_role = Role::None;
    Time m_added;
    Time m_modified;
    std::string m_description;
    std::vector<Link> m_links;
    std::vector<std::unique_ptr<Folder>> m_folders;
    std::vector<Item> m_items;
};

// Adds every link of the tree to `list`, each as a shortcut file of its title
// in the folder of its path below `rootText` would stand there: the entry's
// text is the folder path, "/ " and the title (its "/" as "／") with ".url",
// so that it takes the place that file would take in the list order. The
// entry carries its title exactly and its URL. A folder's own links come
// before its sub-folders, each in the order of the file, except that the
// toolbar (a first-level folder of Role::Toolbar) comes first among the
// first-level folders, as in the browser, in either order of the list
// (ScanEntry::leadingFolder).
void AddToList(const Folder& root, const AnsiString& rootText, favorites::ScanList& list);

} // namespace bookmarks
