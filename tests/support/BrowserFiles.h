// The bookmark files real browsers wrote (tests/bookmarks/data: Firefox's
// places.sqlite, its export and its backups; Chromium's Bookmarks, written in
// English and in Japanese; chromium-icons: a profile's Bookmarks and Favicons
// that Chromium filled by opening three bookmarked pages of a local server,
// two with an icon; firefox-profile: one profile that Firefox made from
// zelk-convert's export, with its backup, its own export and its icon
// store), and homes laid out as the browsers lay them out.
#pragma once

#include "support/TempDir.h"

#include <string>
#include <string_view>

namespace testing_support {

// A file of the browsers' own: "firefox/places.sqlite", "chromium/Bookmarks" …
inline std::string BrowserFile(std::string_view name)
{
    return std::string(ZELK_TEST_DATA) + "/" + std::string(name);
}

// Writes a Firefox profile folder `profile` (below `root`) that holds the
// real places.sqlite; the folder's path.
inline std::string MakeFirefoxProfile(const TempDir& home, const std::string& root, const std::string& profile)
{
    const std::string folder = home.makeDir(root + "/" + profile);
    home.writeFile(root + "/" + profile + "/places.sqlite", ReadFile(BrowserFile("firefox/places.sqlite")));
    return folder;
}

// Writes a Chromium-family profile folder `profile` (below `root`) that holds
// the real Bookmarks; the folder's path.
inline std::string MakeChromiumProfile(const TempDir& home, const std::string& root, const std::string& profile)
{
    const std::string folder = home.makeDir(root + "/" + profile);
    home.writeFile(root + "/" + profile + "/Bookmarks", ReadFile(BrowserFile("chromium/Bookmarks")));
    return folder;
}

} // namespace testing_support
