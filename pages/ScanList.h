// The scan list: the link tree that the source gave and its entries in the
// order of the pages, one per link (and, for the export of a Favorites
// folder, one per folder), each with the folder path the pages show it
// under. The order is one step (ListOrder): the platform's sorted list box
// order of the "folder path/ file name" texts that the shortcut files of the
// tree would have, or the tree's own order.
#pragma once

#include "linktree/LinkTree.h"
#include "platform/AnsiString.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace pages {

// A folder path below the source: its levels, top-level first, as the pages
// show the names (Shift-JIS). Equal when the depth and every name are equal
// byte for byte.
struct FolderPath {
    std::vector<AnsiString> levels; // levels 1 .. depth
    int depth() const { return static_cast<int>(levels.size()); }
    bool operator==(const FolderPath&) const = default;
};

// A folder as the pages know it: its pages' name and the folder it is in
// (null at the top level). Sub-folders of one name are one.
struct PageFolder {
    const PageFolder* parent = nullptr;
    AnsiString name;
    int depth = 1;
    bool leading = false; // a first-level folder that leads the others
};

// The levels of `folder` (null: the source's own folder, depth 0) into
// `path`, top-level first; the texts of `path` keep their storage.
void LevelsOf(const PageFolder* folder, FolderPath& path);

struct ScanEntry {
    const PageFolder* folder = nullptr; // the folder the entry stands under; null: the source's own
    // The folder that holds the link; for a folder entry the folder itself.
    const linktree::Folder* owner = nullptr;
    // The link; none for a folder entry, which the pages pass over.
    const linktree::Link* link = nullptr;
};

class ScanList {
public:
    // Sorted: the order of the sorted list box. AsAdded: the tree's order.
    enum class Order { Sorted, AsAdded };

    // What the source gave; ListOrder makes the entries from it. It stays
    // where it is when the list is moved, and so do the entries' places.
    linktree::Folder& tree() { return *m_tree; }
    const linktree::Folder& tree() const { return *m_tree; }

    std::size_t Count() const { return m_entries.size(); }
    const ScanEntry& At(std::size_t index) const { return m_entries.at(index); }

    // True when the user's collation could not be opened for the last
    // sorting and the root collation ordered the list instead.
    bool sortedByRootCollation() const { return m_rootCollation; }

private:
    friend void ListOrder(ScanList& list, Order order, bool toolbarLeads, bool withFolders);
    std::unique_ptr<linktree::Folder> m_tree = std::make_unique<linktree::Folder>();
    std::vector<ScanEntry> m_entries;
    std::deque<PageFolder> m_folders; // entries point into it
    bool m_rootCollation = false;
};


// Makes the entries of `list` from its tree, depth first: the links of a
// folder, then its sub-folders; sub-folders of one pages' name are one
// place, as on disk. In the tree's order (AsAdded) a folder's links come
// in the tree's order and its sub-folders in the order they first appear;
// sorted, the entries come in the order of the sorted list box (see
// ListOrder.cpp). `toolbarLeads`: a first-level folder of Role::Toolbar
// comes first among the first-level folders, as a browser shows it, in
// either order. `withFolders`: every folder below the root has an entry of
// its own before everything in it, for the export.
void ListOrder(ScanList& list, ScanList::Order order, bool toolbarLeads, bool withFolders);

} // namespace pages
