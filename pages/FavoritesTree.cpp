#include "pages/FavoritesTree.h"

#include "favorites/ShortcutEntry.h"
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
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtime);
}

std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder names of a folder entry's text ("R/Tools/Web/"), below the root.
void FolderLevels(std::string_view text, std::size_t rootLength, std::vector<AnsiString>& levels)
{
    levels.clear();
    text.remove_prefix(std::min(rootLength + 1, text.size()));
    for (std::size_t slash = ansi::FindChar(text, "/"); slash != std::string_view::npos;
         slash = ansi::FindChar(text, "/")) {
        levels.emplace_back(text.substr(0, slash));
        text.remove_prefix(slash + 1);
    }
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The folder entry of the top-level folder that is the toolbar; none: null.
const favorites::ScanEntry* ToolbarFolder(const favorites::ScanList& list, std::size_t rootLength)
{
    const favorites::ScanEntry* found[2] = {nullptr, nullptr};
    std::vector<AnsiString> levels;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const favorites::ScanEntry& entry = list.At(i);
        if (!entry.folder)
            continue;
        FolderLevels(entry.text, rootLength, levels);
        if (levels.size() != 1)
            continue;
        const std::string_view name = LastName(entry.fsPath);
        if (!found[0] && EqualNoCase(name, "Links"))
            found[0] = &entry;
        else if (!found[1] && EqualNoCase(name, "Favorites Bar"))
            found[1] = &entry;
    }
    return found[0] ? found[0] : found[1];
}

} // namespace

Folder FavoritesTree(const favorites::ScanList& list, std::size_t rootLength)
{
    const favorites::ScanEntry* toolbar = ToolbarFolder(list, rootLength);
    Folder root;
    // The folders open on the way to the entry at hand, top-level first, by
    // their names in the entries' texts.
    std::vector<std::pair<AnsiString, Folder*>> open;
    favorites::TShortcutEntry decoded;
    std::vector<AnsiString> folderLevels;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const favorites::ScanEntry& entry = list.At(i);
        const std::vector<AnsiString>* levels = &folderLevels;
        if (entry.folder) {
            FolderLevels(entry.text, rootLength, folderLevels);
        } else {
            favorites::DecodeEntry(entry, rootLength, decoded);
            levels = &decoded.folder.levels;
        }
        std::size_t common = 0;
        while (common < open.size() && common < levels->size() && open[common].first == (*levels)[common])
            ++common;
        open.resize(common);
        while (open.size() < levels->size()) {
            Folder& parent = open.empty() ? root : *open.back().second;
            const AnsiString& level = (*levels)[open.size()];
            // A folder is named by its own entry, which comes before
            // everything in it; a folder without one (not scanned with its
            // folders) by its text.
            const bool own = entry.folder && open.size() + 1 == levels->size();
            const std::string name = own ? sjis::FileNameToUtf8(LastName(entry.fsPath)) : sjis::ToUtf8(level);
            const Time time = own ? ModificationTime(entry.fsPath) : std::nullopt;
            open.emplace_back(level, &parent.AddFolder({.name = name,
                                                        .role = &entry == toolbar ? Role::Toolbar : Role::None,
                                                        .added = time,
                                                        .modified = time}));
        }
        if (entry.folder || decoded.strURL.empty())
            continue;
        // The title as the pages have it (the file name less its first
        // ".url"), but from the name's own bytes and whole.
        std::string title = sjis::FileNameToUtf8(LastName(entry.fsPath));
        if (const std::size_t ext = title.find(".url"); ext != std::string::npos)
            title.erase(ext, 4);
        const Time time = ModificationTime(entry.fsPath);
        Folder& folder = open.empty() ? root : *open.back().second;
        folder.AddLink({.title = title, .url = sjis::ToUtf8(decoded.strURL), .added = time, .modified = time});
    }
    return root;
}

} // namespace pages
