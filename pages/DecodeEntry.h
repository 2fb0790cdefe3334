// Decoding of one scan list entry into title, URL and folder path as the
// pages show them, the folder change test and the heading name of a folder
// group. A Favorites shortcut's URL is read here, entry by entry, while the
// pages are built.
#pragma once

#include "favorites/KnownUrls.h"
#include "pages/ScanList.h"
#include "platform/AnsiString.h"
#include "platform/Error.h"

#include <string>

namespace pages {

struct TShortcutEntry {
    AnsiString strTITLE; // the pages' title as page text (see PageTitle)
    // The pages' URL, Shift-JIS, not escaped (the link line escapes it);
    // empty for a folder entry or a shortcut without one.
    AnsiString strURL;
    // A shortcut that could not be read (an I/O error): ReadFailed, with the
    // errno and fsPath; Denied where it may not be read; empty otherwise.
    errors::Error readError;
    int nDEPTH = 0;
    FolderPath folder;   // levels 1 .. nDEPTH as page text (grows past 19 levels)
    std::string fsPath;  // where a shortcut is read; empty for a bookmark
};

TShortcutEntry DecodeEntry(const ScanEntry& entry);
// The same into `result`, whose texts keep their storage: a run decodes every
// entry into one. `known`, when given, holds the URLs read by earlier runs
// of the watch and takes those read now.
void DecodeEntry(const ScanEntry& entry, TShortcutEntry& result, favorites::KnownUrls* known = nullptr);

// True (and `previous` replaced) when the entry's folder path differs.
bool FolderChanged(const TShortcutEntry& entry, FolderPath& previous);

// The folder names each followed by a space, then trimmed: "Tools Web".
AnsiString HeadingName(const FolderPath& path);

} // namespace pages
