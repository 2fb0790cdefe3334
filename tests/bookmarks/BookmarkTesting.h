// Helpers shared by the tests of the bookmark files: the pages that a
// Favorites tree or a bookmark file gives, and a bookmark tree told as lines.
#pragma once

#include "bookmarks/BookmarkFile.h"
#include "linktree/LinkTree.h"
#include "favorites/FavoritesTesting.h"
#include "pages/DecodeEntry.h"
#include "pages/PageNames.h"
#include "pages/ScanList.h"
#include "pages/Conversion.h"
#include "platform/ShiftJis.h"
#include "support/BookmarkFixtures.h"
#include "support/Settings.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace bookmarks_testing {

// The three pages of a run (the ones the layout does not write are empty).
struct Pages {
    errors::Kind kind = errors::Kind::None;
    std::string list, index, frame;
    bool operator==(const Pages& o) const
    {
        return kind == o.kind && list == o.list && index == o.index && frame == o.frame;
    }
};


inline Pages Read(const testing_support::TempDir& dir, errors::Kind kind)
{
    using testing_support::ReadFile;
    return Pages{kind, ReadFile(dir / "out/link.html"), ReadFile(dir / "out/linkidx.html"),
                 ReadFile(dir / "out/frame.html")};
}

// Writes the shortcut files of `tree` below `root` (paths in UTF-8).
inline void WriteFavorites(const testing_support::ShortcutTree& tree, const std::string& root)
{
    for (const auto& [path, url] : tree) {
        const std::string full = root + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << testing_support::ShortcutFile(url);
    }
}

// The pages of a Favorites folder of the shortcut files of `tree`.
inline Pages FavoritesPages(const testing_support::ShortcutTree& tree, int layout)
{
    testing_support::TempDir dir;
    WriteFavorites(tree, dir.makeDir("fav"));
    dir.makeDir("out");
    const pages::Request r = testing_support::DefaultRequest(layout, dir / "out", dir / "fav");
    pages::ScanList list;
    pages::RunObserver quiet;
    return Read(dir, pages::Run(r, list, quiet).kind);
}

// A copy of a link tree, its root's path `rootPath`.
inline linktree::Folder Copy(const linktree::Folder& tree, std::string_view rootPath = "")
{
    linktree::Folder copy({.name = tree.name(), .role = tree.role(), .added = tree.added(),
                           .modified = tree.modified(), .description = tree.description(),
                           .fileName = tree.fileName(), .path = rootPath});
    // Depth first without recursion: a tree may be as deep as a bookmark
    // file lets it be, deeper than a sanitizer build's stack goes.
    struct Open {
        const linktree::Folder* from;
        linktree::Folder* to;
        std::size_t next;
    };
    std::vector<Open> open{{&tree, &copy, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.from->items().size()) {
            open.pop_back();
            continue;
        }
        const linktree::Folder::Item item = top.from->items()[top.next++];
        if (item.kind == linktree::Folder::Item::Kind::Separator) {
            top.to->AddSeparator();
        } else if (item.kind == linktree::Folder::Item::Kind::Link) {
            const linktree::Link& l = top.from->links()[item.index];
            top.to->AddLink({.title = l.title, .url = l.url, .added = l.added, .modified = l.modified,
                             .description = l.description(), .tags = l.tags(), .keyword = l.keyword(),
                             .icon = l.icon(), .charset = l.charset(), .iconData = l.iconData(), .fileName = l.fileName,
                             .listedRegularFile = l.listedRegularFile});
        } else {
            const linktree::Folder& f = *top.from->folders()[item.index];
            linktree::Folder& added = top.to->AddFolder({.name = f.name(), .role = f.role(), .added = f.added(),
                                                         .modified = f.modified(), .description = f.description(),
                                                         .fileName = f.fileName(), .path = f.path()});
            open.push_back({&f, &added, 0});
        }
    }
    return copy;
}

// The scan list of a copy of a bookmark tree whose root's text is
// `rootText`, in the list's order, its toolbar leading as a run has it.
inline void Listed(const linktree::Folder& tree, favorites_testing::OrderedList& list,
                   std::string_view rootText = "R")
{
    list.tree() = Copy(tree, rootText);
    pages::ListOrder(list, list.order, true, false);
}

// The pages of the scan list that a bookmark tree gives.
inline Pages TreePages(const bookmarks::Folder& tree, int layout,
                       pages::ScanList::Order order = pages::ScanList::Order::Sorted)
{
    testing_support::TempDir dir;
    dir.makeDir("out");
    const pages::Request r = testing_support::DefaultRequest(layout, dir / "out");
    favorites_testing::OrderedList list(order);
    Listed(tree, list, "bookmarks.html");
    pages::RunObserver quiet;
    return Read(dir, pages::ConvertList(r, list, quiet).kind);
}

// The tree of bookmark file bytes, which must be one.
inline bookmarks::Folder Parsed(std::string_view bytes)
{
    bookmarks::Folder tree;
    EXPECT_FALSE(bookmarks::Parse(bytes, tree));
    return tree;
}

// The entries of a scan list as "folder/sub|title|url" lines in UTF-8, in
// list order: what the pages show of each.
inline std::vector<std::string> Lines(const pages::ScanList& list)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const pages::TShortcutEntry e = pages::DecodeEntry(list.At(i));
        std::string folder;
        for (const AnsiString& level : e.folder.levels)
            folder += (folder.empty() ? "" : "/") + sjis::ToUtf8(pages::UnescapeMarkup(level));
        lines.push_back(folder + "|" + sjis::ToUtf8(pages::UnescapeMarkup(e.strTITLE)) + "|" + sjis::ToUtf8(e.strURL));
    }
    return lines;
}

// The lines of a bookmark tree in the order of the file.
inline std::vector<std::string> Lines(const bookmarks::Folder& tree)
{
    favorites_testing::OrderedList list(pages::ScanList::Order::AsAdded);
    Listed(tree, list);
    return Lines(list);
}

inline std::string TimeText(const bookmarks::Time& time)
{
    return time ? std::to_string(*time) : "-";
}

inline const char* RoleText(bookmarks::Role role)
{
    switch (role) {
    case bookmarks::Role::Toolbar: return " toolbar";
    case bookmarks::Role::Unfiled: return " unfiled";
    case bookmarks::Role::Mobile: return " mobile";
    case bookmarks::Role::None: break;
    }
    return "";
}

// A bookmark tree as lines in the order of its items, each indented by its
// depth, with everything the export keeps: a folder as
// "[name] role added/modified", a link as "title <url> added/modified", a
// separator as "----", a description as a line "= text" below its item, a
// link's tags, keyword, icon address and character set as a line
// "+ tags=… keyword=… icon=… charset=…" below it when it has any.
inline std::vector<std::string> TreeLines(const bookmarks::Folder& tree)
{
    std::vector<std::string> lines;
    const auto walk = [&lines](const auto& self, const bookmarks::Folder& folder, const std::string& indent) -> void {
        for (const bookmarks::Folder::Item& item : folder.items()) {
            if (item.kind == bookmarks::Folder::Item::Kind::Separator) {
                lines.push_back(indent + "----");
            } else if (item.kind == bookmarks::Folder::Item::Kind::Link) {
                const bookmarks::Link& link = folder.links()[item.index];
                lines.push_back(indent + link.title + " <" + link.url + "> " + TimeText(link.added) + "/"
                                + TimeText(link.modified));
                if (!link.description().empty())
                    lines.push_back(indent + "= " + link.description());
                if (link.details && (!link.tags().empty() || !link.keyword().empty() || !link.icon().empty()
                                     || !link.charset().empty()))
                    lines.push_back(indent + "+ tags=" + link.tags() + " keyword=" + link.keyword()
                                    + " icon=" + link.icon() + " charset=" + link.charset());
            } else {
                const bookmarks::Folder& sub = *folder.folders()[item.index];
                lines.push_back(indent + "[" + sub.name() + "]" + RoleText(sub.role()) + " "
                                + TimeText(sub.added()) + "/" + TimeText(sub.modified()));
                if (!sub.description().empty())
                    lines.push_back(indent + "= " + sub.description());
                self(self, sub, indent + "  ");
            }
        }
    };
    walk(walk, tree, "");
    return lines;
}

// How many link lines a link list page holds, the friend link not counted.
inline std::size_t LinkLines(const std::string& listPage)
{
    std::size_t count = 0;
    for (std::size_t at = listPage.find("TARGET=\"_blank\">"); at != std::string::npos;
         at = listPage.find("TARGET=\"_blank\">", at + 1))
        ++count;
    return count == 0 ? 0 : count - 1;
}

} // namespace bookmarks_testing
