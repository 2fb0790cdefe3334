// The scan list: one entry per listed file, "folder path" + "/ " + "file name",
// kept in the order of the platform's sorted list box.
#pragma once

#include "favorites/EntryOrder.h"
#include "platform/AnsiString.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace favorites {

struct ScanEntry {
    AnsiString text;    // folder path, "/ ", file name (Shift-JIS)
    std::string fsPath; // the file's exact path as the file system gave it
    // True when the listing reported a regular file, so that it may be read
    // without a look at its type first; false when that is still to be asked.
    bool regularFile = false;
    // The URL, when the scan has read it already: a file that the listing
    // reported as a regular file is opened once, for its attributes and its
    // URL together. Otherwise decoding reads the file at fsPath.
    std::optional<AnsiString> url = std::nullopt;
};

class ScanList {
public:
    void Clear();
    std::size_t Count() const;
    // The entry at a 0-based position, in list order.
    const ScanEntry& At(std::size_t index) const;
    // Adds an entry at its place in the order.
    void Add(ScanEntry entry);

private:
    // In the order in which they came; a deque, so that a long list grows
    // without moving what it holds.
    std::deque<ScanEntry> m_entries;
    mutable EntryOrder m_order;       // sorts on the first look after a change
};

// Walks `root` (exactly as typed) and adds every listed file, depth first.
// Up to four folders are listed side by side (one per processor); the list
// is the same whichever of them is done first.
// Throws errors::Failure("行を挿入できません") when the list cannot take another
// entry, the entries so far kept.
void ScanFolder(const AnsiString& root, ScanList& list);

} // namespace favorites
