// A bookmark file of any kind (HTML, Chromium JSON, a Firefox backup plain
// or compressed, places.sqlite), made up: reading it never crashes, hangs
// or recurses without end, and what it gives is exported as a bookmark file
// that reads back with the same number of links.
#include "FuzzCheck.h"
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "platform/ShiftJis.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bookmarks::Folder tree;
    errors::Error warning;
    if (bookmarks::Parse(bytes, tree, &warning))
        return 0;
    favorites::ScanList list(favorites::ScanList::Order::AsAdded);
    bookmarks::AddToList(tree, "R", list);
    std::size_t links = 0;
    const std::string exported = bookmarks::ExportText(list, 1, links);
    FUZZ_CHECK(sjis::IsValidUtf8(exported));
    bookmarks::Folder again;
    FUZZ_CHECK(!bookmarks::Parse(exported, again));
    FUZZ_CHECK(again.LinkCount() == links);
    return 0;
}
