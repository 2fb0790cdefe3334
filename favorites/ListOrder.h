// The order of the scan list, as the platform's sorted list box keeps it.
//
// Each text is read as pieces that end in "/" (found character-wise), the
// last piece without one: "R/Tools/ x.url" is "R/", "Tools/", " x.url". Texts
// are ordered piece by piece; two pieces are ordered first by whether they
// begin with a space (those come first), then by whether they are a
// first-level folder that leads the others (ScanEntry::leadingFolder: a
// browser's toolbar; it comes next), then by the user's collation, then,
// where the collation finds them equal, by their bytes. So everything below
// one folder stands together even beside a folder whose name differs only in
// letter case, a folder's own files come before its sub-folders, and the
// sub-folders follow in the collation order of their names followed by "/".
#pragma once

#include "favorites/ScanList.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace favorites {

// Sets `positions` to the positions of `entries` in the list order;
// entries with equal texts keep the order they came in. Returns true when
// the user's collation could not be opened and the root collation ordered
// them instead.
bool ListOrder(const std::deque<ScanEntry>& entries, std::vector<std::size_t>& positions);

} // namespace favorites
