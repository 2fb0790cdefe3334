// Firefox's profiles in one of its folders of profiles, as Firefox lists
// them: the profiles of profiles.ini, the installations' defaults (the
// [Install…] groups of profiles.ini and of installs.ini) and the profiles
// made with its profile selector, which are rows of the "Profiles" table of
// a database below "Profile Groups/" (read from a private copy, as
// places.sqlite is read: Firefox's files are neither changed nor locked).
#pragma once

#include "bookmarks/SearchNotes.h"
#include "platform/Error.h"

#include <string>
#include <string_view>
#include <vector>

namespace bookmarks {

struct FirefoxProfile {
    std::string name;   // as Firefox shows it; the folder's name when it has none
    std::string folder; // the profile folder
    bool isDefault = false;
};

struct FirefoxProfiles {
    std::vector<FirefoxProfile> profiles;
    SearchNotes notes;
};

// Every profile of the folder of profiles `root`, each folder once, the
// default first: the first installation's default, else the profile marked
// Default=1, else the first of profiles.ini. A profile whose profiles.ini
// says IsRelative=0 but gives a relative Path is passed over, and the notes
// tell it (ProfilePassedOver); they tell a file there was no memory to parse
// too.
FirefoxProfiles FirefoxProfilesIn(const std::string& root);

} // namespace bookmarks
