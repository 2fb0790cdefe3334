#include "favorites/ListOrder.h"

#include "favorites/Collation.h"
#include "platform/AnsiString.h"
#include "platform/ShiftJis.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace favorites {
namespace {

// A piece's key: its class (an empty piece first, then one that begins with
// a space, then a leading first-level folder, then the rest), its sort key,
// and its bytes with a closing zero byte (no name holds one). Pieces compare
// as their keys do byte by byte, and so do texts as the keys of their pieces
// one after the other.
void AppendPieceKey(const Collator& collator, std::string_view piece, bool leading, std::string& key)
{
    key += piece.empty() ? '\x01' : piece.front() == ' ' ? '\x02' : leading ? '\x03' : '\x04';
    collator.AppendSortKey(sjis::ToUtf16(piece), key);
    key += piece;
    key += '\0';
}

// An entry to be sorted: the key of its folder's pieces, shared by every
// entry of the folder, and the key of its last piece.
struct Item {
    const std::string* folderKey;
    std::string fileKey;
    std::size_t position;
};

// Whether `a` stands before `b`: their keys compared as if each were its
// folder's key followed by its own. Where one folder key is the start of the
// other, the file's key meets the next folder piece's; no two pieces of
// which one is a file's and one a folder's are equal, so the comparison ends
// within those two.
bool Before(const Item& a, const Item& b)
{
    if (a.folderKey == b.folderKey)
        return a.fileKey < b.fileKey;
    const std::string_view fa = *a.folderKey, fb = *b.folderKey;
    const std::size_t common = std::min(fa.size(), fb.size());
    if (const int c = fa.substr(0, common).compare(fb.substr(0, common)))
        return c < 0;
    if (fa.size() < fb.size())
        return std::string_view(a.fileKey) < fb.substr(common);
    return fa.substr(common) < std::string_view(b.fileKey);
}

} // namespace

bool ListOrder(const std::deque<ScanEntry>& entries, std::vector<std::size_t>& positions)
{
    const Collator collator;
    // Each folder's key is made once, however many entries it holds; those
    // below a leading first-level folder have keys of their own.
    std::unordered_map<std::string_view, std::string> folderKeys, leadingKeys;
    std::vector<Item> items;
    items.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view text = entries[i].text;
        const std::size_t slash = ansi::RFindChar(text, "/");
        const std::size_t last = slash == std::string_view::npos ? 0 : slash + 1;
        const std::string_view folder = text.substr(0, last);
        const std::size_t leading = entries[i].leadingFolder;
        auto [it, added] = (leading ? leadingKeys : folderKeys).try_emplace(folder);
        if (added) {
            for (std::size_t start = 0; start < folder.size();) {
                const std::size_t end = ansi::FindChar(folder, "/", start) + 1;
                AppendPieceKey(collator, folder.substr(start, end - start), leading && start == leading,
                               it->second);
                start = end;
            }
        }
        Item item{&it->second, std::string(), i};
        AppendPieceKey(collator, text.substr(last), false, item.fileKey);
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), Before);

    positions.clear();
    positions.reserve(items.size());
    for (const Item& item : items)
        positions.push_back(item.position);
    return collator.usesRoot();
}

} // namespace favorites
