// A page's text as it grows: held in parts of about a mebibyte, so that a
// page of any size grows without being copied over and over, and never needs
// room for twice its size at once.
#pragma once

#include "platform/AnsiString.h"
#include "platform/AtomicFile.h"

#include <string_view>
#include <vector>

namespace pages {

class PageText {
public:
    PageText& operator+=(std::string_view text);
    // The parts, in order, as the page file takes them.
    atomicfile::Pieces Pieces() const;

private:
    std::vector<AnsiString> m_parts;
};

} // namespace pages
