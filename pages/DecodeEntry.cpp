/*
 * Decodes one scan list entry at a time: the folder levels first, then title and URL. An empty
 * link file name means the URL is already in the link; otherwise it is read from the shortcut on
 * disk. One result can serve a whole run, since each path through the code sets or clears all of
 * its fields.
 */
#include "pages/DecodeEntry.h"

#include "favorites/ShortcutEntry.h"
#include "pages/PageNames.h"

namespace pages {

void DecodeEntry(const ScanEntry& entry, TShortcutEntry& result, favorites::KnownUrls* known)
{
    // The levels keep their storage from entry to entry.
    LevelsOf(entry.folder, result.folder);
    result.nDEPTH = result.folder.depth();

    result.readError = {};
    result.fsPath.clear();
    if (!entry.link) {
        result.strTITLE.clear();
        result.strURL.clear();
        return;
    }
    const linktree::Link& link = *entry.link;
    result.strTITLE = PageTitle(link);
    if (link.fileName.empty()) {
        result.strURL = PageUrl(link.url);
        return;
    }
    result.fsPath.assign(entry.owner->path()).append(1, '/').append(link.fileName);
    errors::Expected<AnsiString> url = known ? known->Read(result.fsPath, link.listedRegularFile)
                                             : favorites::ReadShortcutUrl(result.fsPath, link.listedRegularFile);
    result.readError = url.error();
    // A failed read leaves an empty URL, so only readError tells it from a shortcut without one.
    result.strURL = url ? std::move(*url) : AnsiString();
}

TShortcutEntry DecodeEntry(const ScanEntry& entry)
{
    TShortcutEntry result;
    DecodeEntry(entry, result);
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

} // namespace pages
