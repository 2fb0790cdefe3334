// Finding the browsers' default profiles in homes laid out as each browser
// lays them out: Firefox's profiles.ini, the Chromium family's Local State,
// their snaps and Flatpaks.
#include "bookmarks/BrowserProfiles.h"

#include "support/BrowserFiles.h"
#include "support/ErrorPrinting.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using testing_support::MakeChromiumProfile;
using testing_support::MakeFirefoxProfile;
using testing_support::TempDir;

// Relative to the home. The cases hand it to MakeFirefoxProfile as the folder of profiles and
// append "/profiles.ini" to it.
const char* const kFirefox = ".mozilla/firefox";

// name, shown, bookmark file (below the home) of each browser found.
std::vector<std::string> Found(const TempDir& home, const bookmarks::HomePlaces& places)
{
    std::vector<std::string> lines;
    // Binding the loop to a member of the returned object keeps the whole object alive until the
    // loop ends.
    for (const bookmarks::FoundBrowser& f : bookmarks::FindBrowsers(places).found) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The added
        // slash matters: without it a profile ".../Profile 1" would accept a file in ".../Profile
        // 10". EXPECT rather than ASSERT, since ASSERT returns void and this function returns a
        // value.
        EXPECT_EQ(f.file.rfind(f.profile + "/", 0), 0u) << f.file;
        // Cutting the home's path makes the lines independent of where the temporary folder lies;
        // the + 1 drops the slash after it. A file outside the home stays absolute, so a mismatch
        // shows its full path.
        lines.push_back(f.name + "|" + f.shown + "|"
                        + (f.file.rfind(home.path() + "/", 0) == 0 ? f.file.substr(home.path().size() + 1) : f.file));
    }
    return lines;
}

// Lays out a fresh home for each case and compares the whole list, order included, so a browser
// too many, one missing or two swapped fails as surely as a wrong path.
TEST(BrowserProfiles, EachBrowsersDefaultProfileAsTheBrowserFindsIt)
{
    struct Case {
        const char* what;
        // Fills the empty home; it runs before the search.
        std::function<void(const TempDir&)> lay;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"nothing at all", [](const TempDir&) {}, {}},
        {"Firefox: the installation's default wins over Default=1",
         [](const TempDir& h) {
             // Both profiles can be read, so the choice between them rests on profiles.ini alone.
             MakeFirefoxProfile(h, kFirefox, "old.default");
             MakeFirefoxProfile(h, kFirefox, "new.default-release");
             // old.default is listed first and carries Default=1, yet the [Install...] section
             // names new.default-release, which therefore gets the plain name "firefox". The one
             // passed over is still listed, under its Name: "firefox:default".
             h.writeFile(std::string(kFirefox) + "/profiles.ini",
                         "[Profile1]\nName=default\nIsRelative=1\nPath=old.default\nDefault=1\n\n"
                         "[Profile0]\nName=default-release\nIsRelative=1\nPath=new.default-release\n\n"
                         "[General]\nStartWithLastProfile=1\nVersion=2\n\n"
                         "[Install4F96D1932A9F858E]\nDefault=new.default-release\nLocked=1\n");
         },
         {"firefox|Firefox|.mozilla/firefox/new.default-release/places.sqlite",
          "firefox:default|Firefox: default|.mozilla/firefox/old.default/places.sqlite"}},
        {"Firefox: without an installation's default, the profile with Default=1",
         [](const TempDir& h) {
             MakeFirefoxProfile(h, kFirefox, "a.first");
             MakeFirefoxProfile(h, kFirefox, "b.marked");
             // The marked profile stands second here, so simply taking the first section would
             // give a.first. The default leads the result even so, and the other profile follows.
             h.writeFile(std::string(kFirefox) + "/profiles.ini",
                         "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=first\nIsRelative=1\nPath=a.first\n\n"
                         "[Profile1]\nName=marked\nIsRelative=1\nPath=b.marked\nDefault=1\n");
         },
         {"firefox|Firefox|.mozilla/firefox/b.marked/places.sqlite",
          "firefox:first|Firefox: first|.mozilla/firefox/a.first/places.sqlite"}},
        {"Firefox: an absolute path (IsRelative=0) and a profile in a folder of its own",
         [](const TempDir& h) {
             MakeFirefoxProfile(h, "elsewhere", "mine");
             // With IsRelative=0 the Path is taken whole. Joined to the folder of profiles.ini it
             // would lead nowhere, as the profile lies beside .mozilla and not in it.
             h.writeFile(std::string(kFirefox) + "/profiles.ini",
                         "[Profile0]\nName=mine\nIsRelative=0\nPath=" + (h / "elsewhere/mine") + "\nDefault=1\n");
         },
         {"firefox|Firefox|elsewhere/mine/places.sqlite"}},
        {"Firefox: a relative path below Profiles/ (as older versions wrote it), no Default=1: the first",
         [](const TempDir& h) {
             MakeFirefoxProfile(h, kFirefox, "Profiles/x.default");
             // The lines end in \r\n. A carriage return left on the value would make the path
             // "Profiles/x.default\r", which does not exist.
             h.writeFile(std::string(kFirefox) + "/profiles.ini",
                         "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/x.default\r\n");
         },
         {"firefox|Firefox|.mozilla/firefox/Profiles/x.default/places.sqlite"}},
        {"Firefox: the default profile without places.sqlite is not found; profiles.ini missing",
         [](const TempDir& h) {
             // A bare folder: profiles.ini names it as the default, but there is no places.sqlite
             // in it.
             h.makeDir(std::string(kFirefox) + "/empty.default");
             h.writeFile(std::string(kFirefox) + "/profiles.ini",
                         "[Profile0]\nName=default\nIsRelative=1\nPath=empty.default\nDefault=1\n");
             // The opposite gap, in the snap's folder: a complete profile that no profiles.ini
             // mentions. Profiles are not found by looking through the folder, so the result stays
             // empty.
             MakeFirefoxProfile(h, "snap/firefox/common/.mozilla/firefox", "lost.default");
         },
         {}},
        {"Firefox as a snap and as a Flatpak",
         [](const TempDir& h) {
             for (const std::string root : {"snap/firefox/common/.mozilla/firefox",
                                            ".var/app/org.mozilla.firefox/.mozilla/firefox"}) {
                 MakeFirefoxProfile(h, root, "s.default");
                 // The section has neither Name nor IsRelative, and its Path is still taken as
                 // relative to the root. The install section and the profile section name the same
                 // folder, which must give one line per root and not two.
                 h.writeFile(root + "/profiles.ini", "[Install1]\nDefault=s.default\n[Profile0]\nPath=s.default\n");
             }
         },
         {"firefox|Firefox (snap)|snap/firefox/common/.mozilla/firefox/s.default/places.sqlite",
          "firefox|Firefox (Flatpak)|.var/app/org.mozilla.firefox/.mozilla/firefox/s.default/places.sqlite"}},
        {"Chromium: the profile last used",
         [](const TempDir& h) {
             MakeChromiumProfile(h, ".config/chromium", "Default");
             MakeChromiumProfile(h, ".config/chromium", "Profile 2");
             // last_used holds the folder's name, "Profile 2". Its display name "Work" does not
             // appear in the result, and neither does the Default profile, though it exists too.
             h.writeFile(".config/chromium/Local State",
                         R"({"profile": {"last_used": "Profile 2", "info_cache": {"Profile 2": {"name": "Work"}}}})");
         },
         {"chromium|Chromium|.config/chromium/Profile 2/Bookmarks"}},
        {"Chromium: without Local State, Default; a last_used that leads out of the folder is not followed",
         [](const TempDir& h) {
             MakeChromiumProfile(h, ".config/chromium", "Default");
             // This target really exists, so "../google-chrome-outside" would lead to a readable
             // profile. Without it the case would pass merely because nothing is there, even if
             // the path were followed.
             MakeChromiumProfile(h, ".config", "google-chrome-outside");
             MakeChromiumProfile(h, ".config/google-chrome", "Default");
             h.writeFile(".config/google-chrome/Local State",
                         R"({"profile": {"last_used": "../google-chrome-outside"}})");
         },
         {"chromium|Chromium|.config/chromium/Default/Bookmarks",
          "chrome|Google Chrome|.config/google-chrome/Default/Bookmarks"}},
        {"Chromium: a last_used that is gone falls back to Default; Local State that is no JSON",
         [](const TempDir& h) {
             MakeChromiumProfile(h, ".config/microsoft-edge", "Default");
             // No "Profile 9" is ever made, so the search has to go on to Default.
             h.writeFile(".config/microsoft-edge/Local State", R"({"profile": {"last_used": "Profile 9"}})");
             MakeChromiumProfile(h, ".config/vivaldi", "Default");
             // Text that cannot be parsed counts like a missing Local State: Default is used and
             // the browser is still listed.
             h.writeFile(".config/vivaldi/Local State", "not json");
         },
         {"edge|Microsoft Edge|.config/microsoft-edge/Default/Bookmarks",
          "vivaldi|Vivaldi|.config/vivaldi/Default/Bookmarks"}},
        {"the Chromium family as snaps and Flatpaks; a profile without Bookmarks is not found",
         [](const TempDir& h) {
             MakeChromiumProfile(h, "snap/chromium/common/chromium", "Default");
             // Brave is laid out before Chrome but expected after it: the order of the result
             // comes from the search, not from the order in which the folders were made.
             MakeChromiumProfile(h, ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser", "Default");
             MakeChromiumProfile(h, ".var/app/com.google.Chrome/config/google-chrome", "Default");
             // The folder is there without a Bookmarks file, so plain Brave is left out while its
             // Flatpak is listed.
             h.makeDir(".config/BraveSoftware/Brave-Browser/Default");
         },
         {"chromium|Chromium (snap)|snap/chromium/common/chromium/Default/Bookmarks",
          "chrome|Google Chrome (Flatpak)|.var/app/com.google.Chrome/config/google-chrome/Default/Bookmarks",
          "brave|Brave (Flatpak)|.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/Default/Bookmarks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home;
        c.lay(home);
        EXPECT_EQ(Found(home, {home.path(), "", ""}), c.found);
    }
}

// Both folders hold a complete profile. When the configuration folder is given it replaces
// .config, so one line is expected and not two; the second check shows that the same home yields
// the other profile without it.
TEST(BrowserProfiles, XdgConfigHomeIsWhereTheChromiumFamilyLives)
{
    TempDir home;
    MakeChromiumProfile(home, ".config/chromium", "Default");
    MakeChromiumProfile(home, "xdg/chromium", "Default");
    EXPECT_EQ(Found(home, {home.path(), home / "xdg", ""}),
              std::vector<std::string>{"chromium|Chromium|xdg/chromium/Default/Bookmarks"});
    EXPECT_EQ(Found(home, {home.path(), "", ""}),
              std::vector<std::string>{"chromium|Chromium|.config/chromium/Default/Bookmarks"});
}

TEST(BrowserProfiles, ANameWithAProfileFindsThatProfile)
{
    TempDir home;
    MakeFirefoxProfile(home, kFirefox, "a.default-release");
    MakeFirefoxProfile(home, kFirefox, "b.work");
    // Profile1's Name is not ASCII, so it has to come through the ini reader and the comparison
    // unchanged.
    home.writeFile(std::string(kFirefox) + "/profiles.ini",
                   "[Install1]\nDefault=a.default-release\n[Profile0]\nName=default-release\nPath=a.default-release\n"
                   "[Profile1]\nName=仕事\nPath=b.work\n");
    MakeChromiumProfile(home, ".config/chromium", "Default");
    MakeChromiumProfile(home, ".config/chromium", "Profile 1");
    // "Profile 1" is the folder and "Person 1" its display name; either one after "chromium:" must
    // lead to the same file.
    home.writeFile(".config/chromium/Local State",
                   R"({"profile": {"last_used": "Default", "info_cache": {"Profile 1": {"name": "Person 1"}}}})");
    const bookmarks::HomePlaces places{home.path(), "", ""};
    // After the colon comes a profile's name or its folder. "firefox:" with nothing behind it does
    // not mean the default but fails. "chromium:../chromium/Default" would reach an existing file
    // if joined to the folder, and still has to be refused. "chrome" and "opera" have no profile
    // in this home.
    const struct {
        const char* source;
        std::string file; // empty: not found
    } cases[] = {
        {"firefox", home / ".mozilla/firefox/a.default-release/places.sqlite"},
        {"firefox:仕事", home / ".mozilla/firefox/b.work/places.sqlite"},
        {"firefox:b.work", home / ".mozilla/firefox/b.work/places.sqlite"},
        {"firefox:nobody", ""},
        {"firefox:", ""},
        {"chromium", home / ".config/chromium/Default/Bookmarks"},
        {"chromium:Profile 1", home / ".config/chromium/Profile 1/Bookmarks"},
        {"chromium:Person 1", home / ".config/chromium/Profile 1/Bookmarks"},
        {"chromium:../chromium/Default", ""},
        {"chrome", ""},
        {"opera", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const bookmarks::ResolvedSource found = bookmarks::FindBrowserFile(c.source, places);
        const errors::Error& error = found.failure;
        const std::string& file = found.file;
        if (c.file.empty()) {
            // The failure carries the source as it was given, profile part included, so a message
            // can repeat what the user typed.
            EXPECT_EQ(error, errors::Fail(errors::Kind::NoBrowser, 0, c.source));
        } else {
            EXPECT_EQ(error, errors::Error{});
            EXPECT_EQ(file, c.file);
        }
    }
}

// A file of the browser's name in the current folder is that file: a path
// that exists always wins over a name.
TEST(BrowserProfiles, AnExistingPathWinsOverABrowsersName)
{
    TempDir home;
    // The name can be resolved in this home, so in the first call both readings of "chromium" are
    // possible and precedence decides.
    MakeChromiumProfile(home, ".config/chromium", "Default");
    TempDir cwd;
    cwd.writeFile("chromium", "x");
    const bookmarks::HomePlaces places{home.path(), "", ""};
    // The current folder belongs to the whole process, so it is remembered here and restored below
    // for the tests that follow.
    char before[4096];
    ASSERT_TRUE(::getcwd(before, sizeof before));
    ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
    const bookmarks::ResolvedSource inCwd = bookmarks::ResolveBookmarkSource("chromium", places);
    // The home has no entry "chromium" at its top, only .config/chromium, so here the word can
    // only be the browser's name.
    ASSERT_EQ(::chdir(home.path().c_str()), 0);
    const bookmarks::ResolvedSource named = bookmarks::ResolveBookmarkSource("chromium", places);
    const bookmarks::ResolvedSource missing = bookmarks::ResolveBookmarkSource("no/such/file.html", places);
    ASSERT_EQ(::chdir(before), 0);
    EXPECT_FALSE(inCwd.failure);
    // The path comes back as it was given, not made absolute.
    EXPECT_EQ(inCwd.file, "chromium");
    EXPECT_FALSE(named.failure);
    EXPECT_EQ(named.file, home / ".config/chromium/Default/Bookmarks");
    // Neither a path nor a name: the path as it is, whose reading says why.
    EXPECT_FALSE(missing.failure);
    EXPECT_EQ(missing.file, "no/such/file.html");
}

} // namespace
