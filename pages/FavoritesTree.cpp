/*
 * Rebuilds a nested link tree from the flat scan list in one pass. Each entry's levels are
 * compared with a stack of open folders: the stack is cut back to the levels they share, missing
 * levels are added and pushed, and a link goes into the folder on top. Entries of one folder must
 * stand together, since a folder once closed is not looked up again but added anew.
 */
#include "pages/FavoritesTree.h"

#include "pages/DecodeEntry.h"
#include "pages/PageNames.h"
#include "platform/ShiftJis.h"

#include <sys/stat.h>

#include <strings.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pages {

using linktree::Folder;
using linktree::Role;
using linktree::Time;

namespace {

Time ModificationTime(const std::string& path)
{
    struct stat st {};
    // An empty path or a failed stat gives no time rather than an error, so the item is still
    // added, without dates.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtime);
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The sizes must be equal first: strncasecmp is bounded by a's size alone, so "Links" would
    // otherwise match "Links2" by its start.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The top-level folder that is the toolbar; none: null.
const Folder* ToolbarFolder(const ScanList& list)
{
    // Slot 0 wins wherever it stands in the list, so the scan cannot stop at a match for slot 1.
    const Folder* found[2] = {nullptr, nullptr};
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const ScanEntry& entry = list.At(i);
        if (entry.link || !entry.folder || entry.folder->depth != 1)
            continue;
        const std::string_view name = entry.owner->fileName();
        if (!found[0] && EqualNoCase(name, "Links"))
            found[0] = entry.owner;
        else if (!found[1] && EqualNoCase(name, "Favorites Bar"))
            found[1] = entry.owner;
    }
    return found[0] ? found[0] : found[1];
}

} // namespace

errors::Error FavoritesTree(const ScanList& list, RunObserver& observer, Folder& root)
{
    const Folder* toolbar = ToolbarFolder(list);
    root = Folder();
    // The folders open on the way to the entry at hand, top-level first, by
    // their pages' names.
    std::vector<std::pair<AnsiString, Folder*>> open;
    TShortcutEntry decoded;
    FolderPath path;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const ScanEntry& entry = list.At(i);
        LevelsOf(entry.folder, path);
        const std::vector<AnsiString>& levels = path.levels;
        std::size_t common = 0;
        // With "Tools", "Web" open and an entry in "Tools", "Dev", common ends at 1: "Web" is
        // closed and "Dev" is added under "Tools".
        while (common < open.size() && common < levels.size() && open[common].first == levels[common])
            ++common;
        open.resize(common);
        while (open.size() < levels.size()) {
            Folder& parent = open.empty() ? root : *open.back().second;
            const AnsiString& level = levels[open.size()];
            // A folder is named by its own entry, which comes before
            // everything in it.
            const bool own = !entry.link && open.size() + 1 == levels.size();
            const std::string name = own ? entry.owner->name() : sjis::ToUtf8(UnescapeMarkup(level));
            const Time time = own ? ModificationTime(entry.owner->path()) : std::nullopt;
            open.emplace_back(level, &parent.AddFolder({.name = name,
                                                        .role = own && entry.owner == toolbar ? Role::Toolbar
                                                                                              : Role::None,
                                                        .added = time,
                                                        .modified = time}));
        }
        if (!entry.link)
            continue;
        DecodeEntry(entry, decoded);
        if (decoded.readError.kind == errors::Kind::Denied)
            observer.Warning(decoded.readError);
        else if (decoded.readError)
            return decoded.readError;
        // A Denied shortcut also ends here, after its warning, because its URL was left empty.
        if (decoded.strURL.empty())
            continue;
        const Time time = ModificationTime(decoded.fsPath);
        Folder& folder = open.empty() ? root : *open.back().second;
        folder.AddLink({.title = entry.link->title, .url = sjis::ToUtf8(decoded.strURL), .added = time,
                        .modified = time});
    }
    return {};
}

} // namespace pages
