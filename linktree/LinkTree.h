// The link tree: folders that hold links, folders and separators in the
// source's order, with the roles a browser gives its toolbar and other
// bookmarks, the dates it knows and what else it keeps of a link. Every
// source fills it (the bookmark readers; a Favorites folder's links are made
// from its shortcuts); the pages and the export read it. Its texts are
// Unicode (UTF-8) exactly as the source means them; no output's encoding is
// made here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linktree {

// What a browser keeps a folder for. The toolbar and the other (unfiled)
// bookmarks are marked in a Netscape file as PERSONAL_TOOLBAR_FOLDER and
// UNFILED_BOOKMARKS_FOLDER, so that an import puts them back in their places.
enum class Role { None, Toolbar, Unfiled, Mobile };

// Seconds since 1970; unknown when the source does not say.
using Time = std::optional<std::int64_t>;

// A link as a source finds it, all texts UTF-8.
struct NewLink {
    std::string_view title{};
    std::string_view url{};
    Time added{};
    Time modified{};
    std::string_view description{};
    std::string_view tags{};    // comma-separated, as browsers keep them
    std::string_view keyword{}; // the short word that opens the link from the address bar
    std::string_view icon{};    // the icon's address
    std::string_view charset{}; // the page's character set a browser remembered
    std::string_view iconData{}; // the icon itself, a data: image
    // A Favorites shortcut: its file name as the file system gives it, in
    // its folder's path. Its URL (none yet) is read from the file when the
    // pages are built; the pages show the name's own bytes.
    std::string_view fileName{};
    bool listedRegularFile = false; // the listing reported a regular file there
};

// A folder as a source finds it, all texts UTF-8.
struct NewFolder {
    std::string_view name{};
    Role role = Role::None;
    Time added{};
    Time modified{};
    std::string_view description{};
    // A folder of a Favorites tree: its name as the file system gives it,
    // which the pages show, and its path.
    std::string_view fileName{};
    std::string_view path{};
};

// What browsers keep of a link beside its title and URL, which most links
// lack: held apart, so that a link without any costs one pointer.
struct LinkDetails {
    std::string description;
    std::string tags;
    std::string keyword;
    std::string icon;
    std::string charset;
    std::string iconData;
};

struct Link {
    std::string title; // exactly as the source gives it; may be empty
    std::string url;   // without the blanks at its ends
    Time added;
    Time modified;
    std::string fileName; // see NewLink
    bool listedRegularFile = false;
    std::unique_ptr<const LinkDetails> details; // none when the source gave none of them

    const std::string& description() const { return Detail(&LinkDetails::description); }
    const std::string& tags() const { return Detail(&LinkDetails::tags); }
    const std::string& keyword() const { return Detail(&LinkDetails::keyword); }
    const std::string& icon() const { return Detail(&LinkDetails::icon); }
    const std::string& iconData() const { return Detail(&LinkDetails::iconData); }
    const std::string& charset() const { return Detail(&LinkDetails::charset); }

private:
    const std::string& Detail(std::string LinkDetails::*field) const;
};

// `text` without the blanks at its ends (space, tab, CR, LF, form feed), as
// browsers take a URL; a title that is blanks only is none.
std::string_view TrimBlanks(std::string_view text);

class Folder {
public:
    // One entry of a folder, in the source's order.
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

    // Exactly as the source gives it; may hold "/".
    const std::string& name() const { return m_name; }
    Role role() const { return m_role; }
    const Time& added() const { return m_added; }
    const Time& modified() const { return m_modified; }
    const std::string& description() const { return m_description; }
    // A Favorites folder's name and path as the file system gives them;
    // empty for a bookmark folder.
    const std::string& fileName() const { return m_fileName; }
    const std::string& path() const { return m_path; }

    const std::vector<Link>& links() const { return m_links; }
    const std::vector<std::unique_ptr<Folder>>& folders() const { return m_folders; }
    const std::vector<Item>& items() const { return m_items; }

    // Adds a sub-folder after what the folder holds so far. Two sub-folders
    // may have the same name, as in a browser.
    Folder& AddFolder(const NewFolder& folder);
    // Adds a folder made elsewhere (a walk kept from before), with all it
    // holds, after what this folder holds so far.
    Folder& AddFolder(Folder&& folder);

    // Adds a sub-folder `folder` that holds what `contents` holds (its
    // links, folders and separators, which it gives up): a whole source
    // read on its own, put below a folder of its name.
    Folder& AddTree(const NewFolder& folder, Folder&& contents);

    // Adds a link. One without a URL (after blanks at its ends are removed),
    // unless its URL is still to be read from a shortcut file, is no link and
    // is left out. Firefox's "place:" queries (smart folders) are links like
    // any other, as Firefox's own export keeps them.
    void AddLink(const NewLink& link);

    void AddSeparator();

    // Gives the link at `index` of links() an icon (a data: URL from a
    // browser's icon store).
    void SetLinkIcon(std::size_t index, std::string icon);

    // Links in this folder and every folder below it.
    std::size_t LinkCount() const;

private:
    std::string m_name;
    Role m_role = Role::None;
    Time m_added;
    Time m_modified;
    std::string m_description;
    std::string m_fileName;
    std::string m_path;
    std::vector<Link> m_links;
    std::vector<std::unique_ptr<Folder>> m_folders;
    std::vector<Item> m_items;
};

} // namespace linktree
