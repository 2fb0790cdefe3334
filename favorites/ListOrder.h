// The order of the scan list, as the platform's sorted list box keeps it.
//
// Each text is read as pieces that end in "/" (found character-wise), the
// last piece without one: "R/Tools/ x.url" is "R/", "Tools/", " x.url". Texts
// are ordered piece by piece; two pieces are ordered first by whether they
// begin with a space (those come first), then by the user's collation, then,
// where the collation finds them equal, by their bytes. So everything below
// one folder stands together even beside a folder whose name differs only in
// letter case, a folder's own files come before its sub-folders, and the
// sub-folders follow in the collation order of their names followed by "/".
#pragma once

#include "favorites/Collation.h"

#include <string>
#include <string_view>

namespace favorites {

class ListOrder {
public:
    // Opens the user's collation.
    ListOrder() = default;

    // The key of a scan list text: texts stand in the list as their keys
    // compare byte by byte.
    std::string Key(std::string_view text);

    // True when the user's collation could not be opened and the root
    // collation orders the list instead.
    bool usesRootCollation() const { return m_collator.usesRoot(); }

private:
    void AppendPieceKey(std::string_view piece, std::string& key) const;

    Collator m_collator;
    // Texts come folder by folder: the key of the last folder's pieces is kept.
    std::string m_folder;
    std::string m_folderKey;
};

} // namespace favorites
