// Where the browsers keep their bookmarks in the user's home, found as each
// browser finds its own default profile: Firefox by its profiles.ini,
// installs.ini and profile groups (the installation's default, else the
// profile marked Default=1), the Chromium family by its "Local State" (the
// profile last used, else "Default"), Falkon by its profiles.ini; in the
// browser's own folders, its snap's and its Flatpak's, as the table of
// sources (Sources.h) names them.
#pragma once

#include "bookmarks/SearchNotes.h"
#include "platform/Error.h"

#include <string>
#include <string_view>
#include <vector>

namespace bookmarks {

// The folders the search starts from: $HOME, $XDG_CONFIG_HOME (empty for
// the default, $HOME/.config) and $XDG_DATA_HOME (empty for the default,
// $HOME/.local/share).
struct HomePlaces {
    std::string home;
    std::string configHome;
    std::string dataHome;
};

// The process's own: from its environment.
HomePlaces HomePlacesHere();

// A browser's bookmarks, found.
struct FoundBrowser {
    std::string name;    // as --bookmarks takes it: "firefox", "firefox:work", "chromium" …
    std::string shown;   // as a menu shows it: "Firefox", "Firefox: work", "Chromium (snap)" …
    std::string profile; // the profile folder
    std::string file;    // its bookmark file (places.sqlite, Bookmarks …)
    bool isDefault = true; // the profile the browser starts with
};

// The names that stand for a browser, in the table's order: firefox,
// chromium, chrome, edge, brave, vivaldi, opera, falkon, konqueror,
// qutebrowser.
const std::vector<std::string_view>& BrowserNames();

// Every browser whose default profile holds its bookmark file, in the order
// of BrowserNames, each in its own folders first, then its snap's, then its
// Flatpak's; Firefox's other profiles after its default, each named
// "firefox:NAME" and shown "Firefox: NAME". Reads only small files (profiles.ini, Local State), never
// blocks on one. A profile whose profiles.ini says IsRelative=0 but gives a
// relative Path is passed over, and the notes tell it (ProfilePassedOver,
// with profiles.ini's path and the Path as its detail). A file that there
// is no memory to parse is passed over too, and the notes tell it as their
// failure (OutOfMemory, with its path).
struct BrowserSearch {
    std::vector<FoundBrowser> found;
    SearchNotes notes;
};
BrowserSearch FindBrowsers(const HomePlaces& places);

// A bookmark source named by a browser's name or a path, resolved: the file
// or folder to read and the name it is shown under, or the failure; with
// the profiles passed over on the way, told even when it failed.
struct ResolvedSource {
    errors::Error failure;
    std::string file;
    std::string shown;
    std::vector<errors::Error> passedOver;
};

// Whether `source` is a browser's name, alone or as "NAME:PROFILE".
bool IsBrowserName(std::string_view source);

// The bookmark file of "NAME" (the default profile of the first install
// found) or "NAME:PROFILE" (the profile of that name or folder).
// NoBrowser (with `source` as the path) when no such profile has its
// bookmark file; OutOfMemory (with its path) when profiles.ini or Local
// State could not be parsed for want of memory. Shown as FindBrowsers shows
// the browser.
ResolvedSource FindBrowserFile(std::string_view source, const HomePlaces& places);

// Where a browser keeps its profiles, for the hint after a file that is no
// bookmark file.
struct BrowserFolder {
    std::string name;   // as --bookmarks takes it
    std::string shown;  // "Firefox", "Chromium (snap)" …
    std::string folder; // its folder of profiles, "~/" for the home folder
    std::string file;   // the bookmark file in a profile: places.sqlite, Bookmarks …
    bool profiles = true; // false: the folder is the browser's one profile
};

// Each browser's folders of profiles that are there on this system (its
// own, its snap's, its Flatpak's), or, where none is, its own folder; in the
// order of BrowserNames. Firefox's folder in the configuration folder comes
// before ~/.mozilla/firefox when it is there.
std::vector<BrowserFolder> BrowserFolders(const HomePlaces& places);

// What --bookmarks names: a path that exists as it is (a file in the current
// folder called "firefox" is that file; a browser's own folder of profiles,
// such as ~/.config/chromium, stands for its default profile, or is
// NoBrowser with the folder as its path when it has none), else a browser's
// name as FindBrowserFile finds it; a name alone (no "/" and no ".") that is
// no browser is UnknownSource; else the path as it is (whose reading then
// says what is wrong). Shown as --list-browsers shows a browser, or by the
// name of the file or folder.
ResolvedSource ResolveBookmarkSource(const std::string& given, const HomePlaces& places);

} // namespace bookmarks
