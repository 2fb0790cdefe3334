#include "favorites/ShortcutEntry.h"

#include "platform/ProfileFile.h"

#include <sys/stat.h>

#include <algorithm>

namespace favorites {
namespace {

constexpr std::size_t kTitleBytes = 255;
constexpr std::size_t kShortcutBytes = 1 << 20; // of a shortcut file, at most this is examined

// The URL of a shortcut file; empty when there is none. Only a regular file is
// opened: a FIFO or a device is never touched.
AnsiString ReadUrl(const ScanEntry& entry)
{
    struct stat st {};
    if (::stat(entry.fsPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return AnsiString();
    return profile::GetString("InternetShortcut", "URL", "", entry.fsPath, kShortcutBytes);
}

} // namespace

void DecodeEntry(const ScanEntry& entry, std::size_t rootLength, TShortcutEntry& result)
{
    const AnsiString& text = entry.text;

    // The separator is the last "/ ": a file name holds no "/", while a folder
    // name on the way may begin with a space.
    const std::size_t separator = ansi::RFindChar(text, "/ ");
    std::size_t nameStart = 0;
    if (separator != AnsiString::npos) {
        result.strPATH.assign(text, 0, separator + 1).append(text, separator + 2);
        nameStart = separator + 1;
    } else {
        result.strPATH = text;
        const std::size_t slash = ansi::RFindChar(text, "/");
        nameStart = slash == AnsiString::npos ? 0 : slash + 1;
    }

    const std::string_view name = std::string_view(result.strPATH).substr(nameStart);
    if (entry.title)
        result.strTITLE.assign(*entry.title);
    else if (const std::size_t ext = name.find(".url"); ext != std::string_view::npos)
        result.strTITLE.assign(name.substr(0, ext)).append(name.substr(ext + 4));
    else
        result.strTITLE.assign(name);
    if (result.strTITLE.size() > kTitleBytes)
        result.strTITLE = ansi::CutWhole(result.strTITLE, kTitleBytes);

    if (entry.url)
        result.strURL = *entry.url;
    else
        result.strURL = ReadUrl(entry);
    result.fsPath = entry.fsPath;

    // The folder names below the Favorites folder, after the root and its "/".
    // The levels keep their storage from entry to entry.
    std::string_view rest(result.strPATH);
    rest.remove_prefix(std::min(rootLength + 1, rest.size()));
    std::size_t depth = 0;
    for (std::size_t slash = ansi::FindChar(rest, "/"); slash != std::string_view::npos;
         slash = ansi::FindChar(rest, "/")) {
        if (depth < result.folder.levels.size())
            result.folder.levels[depth].assign(rest.substr(0, slash));
        else {
            if (result.folder.levels.capacity() == 0)
                result.folder.levels.reserve(8);
            result.folder.levels.emplace_back(rest.substr(0, slash));
        }
        ++depth;
        rest.remove_prefix(slash + 1);
    }
    result.folder.levels.resize(depth);
    result.nDEPTH = result.folder.depth();
}

TShortcutEntry DecodeEntry(const ScanEntry& entry, std::size_t rootLength)
{
    TShortcutEntry result;
    DecodeEntry(entry, rootLength, result);
    return result;
}

bool FolderChanged(const TShortcutEntry& entry, FolderPath& previous)
{
    if (entry.folder == previous)
        return false;
    previous = entry.folder;
    return true;
}

AnsiString HeadingName(const FolderPath& path)
{
    AnsiString name;
    for (const AnsiString& level : path.levels) {
        name += level;
        name += ' ';
    }
    return ansi::Trim(name);
}

} // namespace favorites
