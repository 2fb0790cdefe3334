// The page layouts and what each writes, in one table. The three classic
// layouts are numbered as the settings file's FORMAT key and the window's
// option buttons number them; the modern page is kept under a key of its
// own, so that FORMAT still holds 0, 1 or 2 for every settings file.
//
// A new layout is one row of kLayouts (LayoutRows in Layout.cpp) and its
// writer, called where Conversion.cpp picks the writer of a layout.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace pages {

enum class Layout {
    List,       // one page, the link list
    SideFrames, // an index page on the left of the list, in a frame page
    TopFrames,  // an index page above the list, in a frame page
    Modern,     // one self-contained HTML5 page of the whole tree
};

struct LayoutRow {
    Layout layout;
    std::string_view name; // as zelk-convert's --layout takes it
    // The settings file's FORMAT number; none for a layout kept under a key
    // of its own.
    std::optional<int> number;
    // An index page and a frame page beside the link list page; the frame
    // page then shows the whole result.
    bool frames;
    // The page is built from the tree in the source's order rather than the
    // classic pages' folder groups.
    bool wholeTree;
};

std::span<const LayoutRow> LayoutRows();
const LayoutRow& RowOf(Layout layout);

// The layout of a FORMAT number: 1 and 2 the frame layouts, anything else
// the link list, as the settings file is read.
Layout LayoutOfNumber(int number);
// The layout zelk-convert's --layout names; none for an unknown name.
std::optional<Layout> LayoutNamed(std::string_view name);

inline bool HasFrames(Layout layout) { return RowOf(layout).frames; }

} // namespace pages
