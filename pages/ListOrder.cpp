// The order of the scan list.
//
// Sorted, it is the order of the platform's sorted list box over the texts
// that the shortcut files of the tree would have, "folder path/ file name".
// Each text is read as pieces that end in "/", the last piece without one:
// "Tools/ x.url" is "Tools/", " x.url" (the source's own path, which every
// text begins with, orders nothing). Texts are ordered piece by piece; two
// pieces are ordered first by whether they begin with a space (those come
// first), then by whether they are a first-level folder that leads the
// others (a browser's toolbar; it comes next), then by the user's
// collation, then, where the collation finds them equal, by their bytes. So
// everything below one folder stands together even beside a folder whose
// name differs only in letter case, a folder's own files come before its
// sub-folders, and the sub-folders follow in the collation order of their
// names followed by "/". Entries with equal texts keep the tree's order.
#include "pages/ScanList.h"

#include "pages/Collation.h"
#include "pages/PageNames.h"
#include "platform/ShiftJis.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace pages {
namespace {

// A piece's key: its class (an empty piece first, then one that begins with
// a space, then a leading first-level folder, then the rest), its sort key,
// and its bytes with a closing zero byte (no name holds one). Pieces compare
// as their keys do byte by byte, and so do texts as the keys of their pieces
// one after the other.
void AppendPieceKey(const Collator& collator, std::string_view piece, bool leading, std::string& key)
{
    // Names are page text; they sort as the text they escape.
    const AnsiString plain = UnescapeMarkup(piece);
    key += plain.empty() ? '\x01' : plain.front() == ' ' ? '\x02' : leading ? '\x03' : '\x04';
    collator.AppendSortKey(sjis::ToUtf16(plain), key);
    key += plain;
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

// The folders of one path: sub-folders of one pages' name are one, as on disk.
struct Place {
    std::vector<const linktree::Folder*> folders;
    AnsiString name;
    bool leading = false;
};

// The key of a folder's pieces, made from the top-level folder down.
void AppendFolderKey(const Collator& collator, const PageFolder* folder, std::string& key)
{
    std::vector<const PageFolder*> way;
    for (; folder; folder = folder->parent)
        way.push_back(folder);
    for (auto it = way.rbegin(); it != way.rend(); ++it)
        AppendPieceKey(collator, (*it)->name + '/', (*it)->leading, key);
}

std::vector<Place> SubPlaces(const std::vector<const linktree::Folder*>& folders)
{
    std::vector<Place> subs;
    std::unordered_map<AnsiString, std::size_t> byName;
    for (const linktree::Folder* folder : folders)
        for (const std::unique_ptr<linktree::Folder>& sub : folder->folders()) {
            AnsiString name = PageFolderName(*sub);
            const auto [it, added] = byName.emplace(name, subs.size());
            if (added)
                subs.push_back(Place{{}, std::move(name)});
            subs[it->second].folders.push_back(sub.get());
            subs[it->second].leading = subs[it->second].leading || sub->role() == linktree::Role::Toolbar;
        }
    return subs;
}

} // namespace

void LevelsOf(const PageFolder* folder, FolderPath& path)
{
    const std::size_t depth = folder ? static_cast<std::size_t>(folder->depth) : 0;
    path.levels.resize(depth);
    for (std::size_t level = depth; folder; folder = folder->parent)
        path.levels[--level].assign(folder->name);
}

void ListOrder(ScanList& list, ScanList::Order order, bool toolbarLeads, bool withFolders)
{
    const bool sorted = order == ScanList::Order::Sorted;
    list.m_entries.clear();
    list.m_folders.clear();
    std::unique_ptr<Collator> collator;
    if (sorted)
        collator = std::make_unique<Collator>();
    // The key of each folder's pieces, made once however many entries it
    // holds, and only for a folder that holds one.
    std::unordered_map<const PageFolder*, std::string> folderKeys;
    std::vector<Item> items;

    const auto addEntry = [&](const PageFolder* folder, const linktree::Folder* owner, const linktree::Link* link) {
        if (sorted) {
            auto [it, added] = folderKeys.try_emplace(folder);
            if (added)
                AppendFolderKey(*collator, folder, it->second);
            Item item{&it->second, std::string(), list.m_entries.size()};
            AppendPieceKey(*collator, link ? " " + PageFileName(*link) : AnsiString(), false, item.fileKey);
            items.push_back(std::move(item));
        }
        list.m_entries.push_back(ScanEntry{folder, owner, link});
    };
    const auto addPlace = [&](const std::vector<const linktree::Folder*>& folders, const PageFolder* folder) {
        for (const linktree::Folder* owner : folders)
            for (const linktree::Link& link : owner->links())
                addEntry(folder, owner, &link);
    };

    // Depth first without recursion: the way down is a stack of the
    // sub-places of each place with the next one to walk.
    struct Step {
        std::vector<Place> subs;
        std::size_t next;
        const PageFolder* folder;
    };
    const std::vector<const linktree::Folder*> root{&list.tree()};
    addPlace(root, nullptr);
    std::vector<Place> firstLevel = SubPlaces(root);
    if (toolbarLeads)
        std::stable_partition(firstLevel.begin(), firstLevel.end(), [](const Place& p) { return p.leading; });
    std::vector<Step> way;
    way.push_back({std::move(firstLevel), 0, nullptr});
    while (!way.empty()) {
        Step& step = way.back();
        if (step.next == step.subs.size()) {
            way.pop_back();
            continue;
        }
        Place place = std::move(step.subs[step.next++]);
        const PageFolder& folder = list.m_folders.emplace_back(
            PageFolder{step.folder, std::move(place.name), step.folder ? step.folder->depth + 1 : 1,
                       toolbarLeads && place.leading && !step.folder});
        if (withFolders)
            addEntry(&folder, place.folders.front(), nullptr);
        addPlace(place.folders, &folder);
        way.push_back({SubPlaces(place.folders), 0, &folder});
    }

    list.m_rootCollation = false;
    if (!sorted)
        return;
    std::stable_sort(items.begin(), items.end(), Before);
    std::vector<ScanEntry> entries;
    entries.reserve(items.size());
    for (const Item& item : items)
        entries.push_back(list.m_entries[item.position]);
    list.m_entries = std::move(entries);
    list.m_rootCollation = collator->usesRoot();
}

} // namespace pages
