#include "favorites/ListOrder.h"

#include "platform/AnsiString.h"
#include "platform/ShiftJis.h"

namespace favorites {

std::string ListOrder::Key(std::string_view text)
{
    const std::size_t slash = ansi::RFindChar(text, "/");
    const std::size_t last = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view folder = text.substr(0, last);
    if (folder != m_folder) {
        m_folderKey.clear();
        for (std::size_t start = 0; start < folder.size();) {
            const std::size_t end = ansi::FindChar(folder, "/", start) + 1;
            AppendPieceKey(folder.substr(start, end - start), m_folderKey);
            start = end;
        }
        m_folder = folder;
    }
    std::string key = m_folderKey;
    AppendPieceKey(text.substr(last), key);
    return key;
}

// A piece's key: its class (an empty piece first, then one that begins with
// a space, then the rest), its sort key, and its bytes with a closing zero
// byte (no name holds one).
void ListOrder::AppendPieceKey(std::string_view piece, std::string& key) const
{
    key += piece.empty() ? '\x01' : piece.front() == ' ' ? '\x02' : '\x03';
    m_collator.AppendSortKey(sjis::ToUtf16(piece), key);
    key += piece;
    key += '\0';
}

} // namespace favorites
