// The scan list: one entry per listed file, "folder path" + "/ " + "file name",
// kept in the order of the platform's sorted list box.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Error.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace favorites {

// What a bookmark file gives of a link, which a shortcut file and its name
// would otherwise tell.
struct GivenLink {
    AnsiString url;
    AnsiString title; // exactly: a bookmark's title may hold "/" or ".url"
    // When the link was added, in seconds since 1970, when the bookmark says.
    std::optional<std::int64_t> added;
    // The title exactly as the bookmark file gives it (UTF-8): the export
    // writes it as it is, so that a reference written in it as text
    // ("&#9731;") is not taken for a character.
    std::string utf8Title;
};

struct ScanEntry {
    AnsiString text;    // folder path, "/ ", file name (Shift-JIS)
    std::string fsPath{}; // the file's exact path as the file system gave it
    // The listing reported a regular file at fsPath: it is read without
    // asking its type first.
    bool listedRegularFile = false;
    // A folder, not a file, listed only for the export, which keeps empty
    // folders too: `text` is the folder path and "/", which stands before
    // everything in the folder, `fsPath` the folder's path. The pages pass
    // it over.
    bool folder = false;
    // The link as a bookmark file gives it. Without it, decoding reads the
    // shortcut file at fsPath, its title comes from the file name and its
    // modification time stands for when it was added.
    std::shared_ptr<const GivenLink> given = nullptr;
    // Where in `text` a first-level folder begins that stands before the
    // other folders of its level, as a browser shows its toolbar first;
    // 0: none.
    std::size_t leadingFolder = 0;
};

class ScanList {
public:
    // Sorted: the list order whatever order the entries come in, as the
    // sorted list box keeps it. AsAdded: the order they come in.
    enum class Order { Sorted, AsAdded };
    explicit ScanList(Order order = Order::Sorted) : m_order(order) {}

    void Clear();
    std::size_t Count() const { return m_entries.size(); }
    // The entry at a 0-based position, in list order.
    const ScanEntry& At(std::size_t index) const;
    // Adds an entry; it takes its place in the order at the next look.
    void Add(ScanEntry entry);

    // True when the user's collation could not be opened for the last
    // sorting and the root collation ordered the list instead.
    bool sortedByRootCollation() const { return m_rootCollation; }

private:
    void Sort() const;

    Order m_order;
    // The entries stay where they were added (a deque never moves them);
    // the list order is their positions, sorted on the first look after a
    // change.
    std::deque<ScanEntry> m_entries;
    mutable std::vector<std::size_t> m_positions;
    mutable bool m_sorted = true;
    mutable bool m_rootCollation = false;
};

// Walks the folder `root` (file-system bytes) and adds every listed file,
// depth first, the sub-folders of each folder in the order of their names.
// Real folders are walked under their own names; a symbolic link to a folder
// is walked like a folder the first time a link reaches that folder (device
// and inode); later links to it, and a folder already on the way down to it
// (a loop), are left out. The entries' texts begin with
// sjis::FromFileName(root). A folder that is gone or not ours is left out;
// any other failure to list one stops the walk and is returned as ReadFailed
// with its errno and the folder's path. When the list cannot take another
// entry (memory has run out) the walk stops with ListFull; when `stopping`
// says so, with Stopped. Either way the entries so far are kept.
// `passedOver` learns of each folder left out for want of permission (Denied).
// `withFolders`: every folder below the root that is walked adds a folder
// entry (ScanEntry::folder) before its files, for the export.
errors::Error ScanFolder(const std::string& root, ScanList& list,
                         const std::function<bool()>& stopping = {},
                         const std::function<void(const errors::Error&)>& passedOver = {},
                         bool withFolders = false);

} // namespace favorites
