// The order of the scan list's texts. Each text is read as pieces that end in
// "/" (found character-wise), the last piece without one: "R/Tools/ x.url" is
// "R/", "Tools/", " x.url". Texts are ordered piece by piece; two pieces are
// ordered first by whether they begin with a space (those come first), then
// by the user's collation, then, where the collation finds them equal, by
// their bytes. So everything below one folder stands together even beside a
// folder whose name differs only in letter case, a folder's own files come
// before its sub-folders, and the sub-folders follow in the collation order
// of their names followed by "/". Each piece is turned into UTF-16 once per
// sorting.
#pragma once

#include "favorites/Collation.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace favorites {

class EntryOrder {
public:
    EntryOrder() = default;
    EntryOrder(const EntryOrder& other);
    EntryOrder& operator=(const EntryOrder& other);
    EntryOrder(EntryOrder&&) = default;
    EntryOrder& operator=(EntryOrder&&) = default;
    ~EntryOrder() = default;

    void Clear();
    std::size_t Count() const { return m_files.size(); }

    // Takes text number Count(). On failure nothing has changed.
    void Add(std::string_view text);

    // The text numbers in order; `textOf(n)` gives text number n as added.
    const std::vector<std::uint32_t>& Order(
        const std::function<std::string_view(std::uint32_t)>& textOf);

private:
    struct Child {
        std::uint32_t id; // a folder's or a text's number
        bool folder;
    };
    struct Folder {
        std::string path;       // every piece up to this folder's, "/" included
        std::uint32_t piece;    // where its own piece begins in `path`
        std::vector<Child> children = {};
    };
    struct File {
        std::uint32_t piece; // where the last piece begins in the text
    };

    // Puts the children of `folder` in order.
    void SortChildren(const std::vector<std::string_view>& texts, Folder& folder);
    // The folder of `path`, made with its missing parents. `extended` learns
    // which of the first `existing` folders got a new child.
    std::uint32_t FolderFor(std::string_view path, std::size_t existing, std::uint32_t* extended);

    // Folders stay where they are made, so that their paths can be looked up by view.
    std::deque<Folder> m_folders; // [0] the empty start of every text
    std::unordered_map<std::string_view, std::uint32_t> m_folderIds;
    std::uint32_t m_lastFolder = 0;
    std::vector<File> m_files;
    std::unique_ptr<Collator> m_collator;
    std::u16string m_utf16; // the UTF-16 of the pieces being sorted
    std::vector<std::uint32_t> m_order;
    bool m_dirty = false;
};

} // namespace favorites
