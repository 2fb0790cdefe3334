// The modern page: one self-contained HTML5 file (UTF-8) that shows the
// whole tree as the source has it: folders nested to any depth as sections
// that open and close, in the source's order, separators and empty folders
// included, titles whole, descriptions and tags with their links, each link
// with its icon from the browser's own store (or one neutral mark of the
// page's own). A search box filters the links as the user types; without
// script the whole tree shows and the box stays hidden. Light and dark
// follow the desktop, narrow screens need no sideways scrolling, and the
// page loads nothing from anywhere.
#pragma once

#include "linktree/LinkTree.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

struct ModernPageSettings {
    std::string title;    // UTF-8: the page's title and heading
    std::string language; // the page's lang: "ja" or "en"
    std::string target;   // UTF-8: the links' TARGET; empty: none
    // The icon of a link, as a data: URL; empty when there is none.
    std::function<std::string(const linktree::Link& link)> icon;
};

// The page of `root`: its own links and folders at the top, each folder a
// section of its own below. The page comes in pieces of about a mebibyte,
// each ending at the end of a line, to be written one after the other: a
// page of a hundred thousand links is never grown and copied as one string.
std::vector<std::string> MakeModernPage(const linktree::Folder& root, const ModernPageSettings& settings);

// Text as HTML text or an attribute's value: "&", "<", ">", "\"" and "'"
// escaped, the C0 controls other than tab, CR and LF (which HTML cannot
// carry) left out, everything else as it is.
std::string EscapeText(std::string_view utf8);

} // namespace pages
