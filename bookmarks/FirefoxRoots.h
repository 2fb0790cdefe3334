// Firefox's bookmark roots, known by their GUIDs, and where each goes in the
// tree: as Firefox's own export (bookmarks.html) puts them, the bookmarks
// menu's contents at the top, the toolbar and the other bookmarks as
// first-level folders of the names that export gives them, the mobile
// bookmarks and the tags left out.
#pragma once

#include "bookmarks/TreeNames.h"

#include <string_view>

namespace bookmarks {

enum class FirefoxRoot { None, Places, Menu, Toolbar, Unfiled, Mobile, Tags };

// The root a GUID names ("menu________" …), or None.
inline FirefoxRoot FirefoxRootOf(std::string_view guid)
{
    if (guid == "root________") return FirefoxRoot::Places;
    if (guid == "menu________") return FirefoxRoot::Menu;
    if (guid == "toolbar_____") return FirefoxRoot::Toolbar;
    if (guid == "unfiled_____") return FirefoxRoot::Unfiled;
    if (guid == "mobile______") return FirefoxRoot::Mobile;
    if (guid == "tags________") return FirefoxRoot::Tags;
    return FirefoxRoot::None;
}

// The folder of `top` that takes the contents of `root`: `top` itself for
// the menu, a new folder for the toolbar and the other bookmarks when they
// hold anything (null when they are empty, as the export leaves them out),
// null for the roots that are left out. `dates` gives the root's dates.
inline Folder* FirefoxRootFolder(Folder& top, FirefoxRoot root, bool empty, Time added, Time modified)
{
    switch (root) {
    case FirefoxRoot::Menu:
        return &top;
    case FirefoxRoot::Toolbar:
        if (empty)
            return nullptr;
        return &top.AddFolder({.name = "Bookmarks Toolbar", .role = Role::Toolbar, .added = added, .modified = modified});
    case FirefoxRoot::Unfiled:
        if (empty)
            return nullptr;
        return &top.AddFolder({.name = "Other Bookmarks", .role = Role::Unfiled, .added = added, .modified = modified});
    default:
        return nullptr;
    }
}

// Firefox's dates: microseconds since 1970; unknown when not after it.
inline Time FirefoxTime(std::int64_t micro)
{
    return micro >= 1000000 ? Time(micro / 1000000) : std::nullopt;
}

} // namespace bookmarks
