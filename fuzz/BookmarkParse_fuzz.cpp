// A bookmark file of any kind (HTML, XBEL, Chromium JSON, a Firefox backup plain
// or compressed, places.sqlite), made up: reading it never crashes, hangs
// or recurses without end, and what it gives is exported as a bookmark file
// that reads back with the same links and, written and read again, gives
// the same file.
#include "FuzzCheck.h"
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/XbelFile.h"
#include "pages/ScanList.h"
#include "platform/ShiftJis.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pages::ScanList list;
    if (bookmarks::Parse(bytes, list.tree()))
        return 0;
    const bookmarks::Folder& tree = list.tree();
    pages::ListOrder(list, pages::ScanList::Order::AsAdded, true, false);
    FUZZ_CHECK(list.Count() == tree.LinkCount());
    std::size_t links = 0;
    const std::string exported = bookmarks::ExportText(tree, links);
    FUZZ_CHECK(sjis::IsValidUtf8(exported));
    FUZZ_CHECK(links == tree.LinkCount());
    bookmarks::Folder again;
    FUZZ_CHECK(!bookmarks::Parse(exported, again));
    FUZZ_CHECK(again.LinkCount() == links);
    // What reads back is written the same way again: the export and its
    // reading agree (the first reading may have given the file's layout
    // away, such as a line break at the end of a title).
    std::size_t linksAgain = 0;
    const std::string second = bookmarks::ExportText(again, linksAgain);
    bookmarks::Folder third;
    FUZZ_CHECK(!bookmarks::Parse(second, third));
    FUZZ_CHECK(bookmarks::ExportText(third, linksAgain) == second);

    // The same for XBEL, once what it cannot carry (controls, folders nested
    // deeper than its parser reads) is gone after the first reading.
    const std::string xbel = bookmarks::XbelText(tree, links);
    FUZZ_CHECK(sjis::IsValidUtf8(xbel));
    bookmarks::Folder fromXbel;
    if (bookmarks::Parse(xbel, fromXbel))
        return 0;
    const std::string xbelAgain = bookmarks::XbelText(fromXbel, links);
    bookmarks::Folder fromXbelAgain;
    FUZZ_CHECK(!bookmarks::Parse(xbelAgain, fromXbelAgain));
    FUZZ_CHECK(bookmarks::XbelText(fromXbelAgain, linksAgain) == xbelAgain);
    return 0;
}
