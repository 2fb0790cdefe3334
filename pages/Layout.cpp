/*
 * Keeps the layouts in one constant table; each lookup returns the first matching row, or a
 * fallback when none matches.
 */
#include "pages/Layout.h"

#include <array>

namespace pages {
namespace {

constexpr std::array kLayouts{
    LayoutRow{Layout::List, "0", 0, false, false},
    LayoutRow{Layout::SideFrames, "1", 1, true, false},
    LayoutRow{Layout::TopFrames, "2", 2, true, false},
    LayoutRow{Layout::Modern, "modern", std::nullopt, false, true},
};

} // namespace

std::span<const LayoutRow> LayoutRows()
{
    return kLayouts;
}

const LayoutRow& RowOf(Layout layout)
{
    for (const LayoutRow& row : kLayouts)
        if (row.layout == layout)
            return row;
    return kLayouts.front();
}

Layout LayoutOfNumber(int number)
{
    // A row without a number equals no int, so Modern is never returned here.
    for (const LayoutRow& row : kLayouts)
        if (row.number == number)
            return row.layout;
    return Layout::List;
}

std::optional<Layout> LayoutNamed(std::string_view name)
{
    // Names match exactly, letter case included.
    for (const LayoutRow& row : kLayouts)
        if (row.name == name)
            return row.layout;
    return std::nullopt;
}

} // namespace pages
