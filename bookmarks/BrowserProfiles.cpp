#include "bookmarks/BrowserProfiles.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/JsonText.h"
#include "platform/FileKind.h"
#include "platform/ProfileFile.h"

#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace bookmarks {
namespace {

using files::IsFolder;
using files::Join;

// Local State is small (a profile takes a few kilobytes of it); more is not
// read. profiles.ini is smaller still: a larger one is no browser's, and
// GLib's key file takes some 50 times its size in memory.
constexpr std::size_t kMaxLocalState = 16u << 20;
constexpr std::size_t kMaxProfilesIni = 1u << 20;

struct Install {
    const char* suffix; // of the shown name
    std::string root;   // the browser's folder of profiles
};

struct Chromium {
    const char* name;
    const char* shown;
    const char* folder;  // below the configuration folder
    const char* snap;    // below the home folder, or null
    const char* flatpak; // the application's id
};

const Chromium kChromiumFamily[] = {
    {"chromium", "Chromium", "chromium", "snap/chromium/common/chromium", "org.chromium.Chromium"},
    {"chrome", "Google Chrome", "google-chrome", nullptr, "com.google.Chrome"},
    {"edge", "Microsoft Edge", "microsoft-edge", nullptr, "com.microsoft.Edge"},
    {"brave", "Brave", "BraveSoftware/Brave-Browser", "snap/brave/current/.config/BraveSoftware/Brave-Browser",
     "com.brave.Browser"},
    {"vivaldi", "Vivaldi", "vivaldi", nullptr, "com.vivaldi.Vivaldi"},
};

// The bytes of a small file of at most `most` bytes, when there is room to
// parse them `factor` times over; `failure` learns of memory running out
// (GLib would abort).
std::optional<std::string> Small(const std::string& path, std::size_t most, std::size_t factor,
                                 errors::Error* failure)
{
    const std::optional<profile::FileBytes> read = profile::ReadFile(path, most, profile::Links::Followed);
    if (!read || read->cut)
        return std::nullopt;
    if (!RoomForParse(read->bytes.size(), factor)) {
        if (failure && !*failure)
            *failure = errors::Fail(errors::Kind::OutOfMemory, 0, path);
        return std::nullopt;
    }
    return read->bytes;
}

// One folder name below a browser's folder: no way out of it.
bool IsOneName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::string ConfigHome(const HomePlaces& places)
{
    return places.configHome.empty() ? Join(places.home, ".config") : places.configHome;
}

std::vector<Install> FirefoxInstalls(const HomePlaces& places)
{
    return {{"", Join(places.home, ".mozilla/firefox")},
            {"", Join(ConfigHome(places), "mozilla/firefox")},
            {" (snap)", Join(places.home, "snap/firefox/common/.mozilla/firefox")},
            {" (Flatpak)", Join(places.home, ".var/app/org.mozilla.firefox/.mozilla/firefox")}};
}

std::vector<Install> ChromiumInstalls(const Chromium& browser, const HomePlaces& places)
{
    std::vector<Install> installs{{"", Join(ConfigHome(places), browser.folder)}};
    if (browser.snap)
        installs.push_back({" (snap)", Join(places.home, browser.snap)});
    installs.push_back(
        {" (Flatpak)", Join(places.home, std::string(".var/app/") + browser.flatpak + "/config/" + browser.folder)});
    return installs;
}

// --- Firefox ---------------------------------------------------------------

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

std::string KeyValue(GKeyFile* file, const char* group, const char* key)
{
    gchar* value = g_key_file_get_value(file, group, key, nullptr);
    std::string result = value ? value : "";
    g_free(value);
    return result;
}

// A profile's folder: a path relative to the folder of profiles.ini, or,
// where IsRelative=0, an absolute path. A relative path there would name a
// folder below whatever the current folder is: that profile is passed over.
std::string FirefoxFolder(const std::string& root, const std::string& path, bool relative)
{
    if (path.empty())
        return std::string();
    if (!relative)
        return path[0] == '/' ? path : std::string();
    return path[0] != '/' ? Join(root, path) : path;
}

// The profile folder of `root`'s profiles.ini: for an empty `wanted` the
// default profile, else the profile of that name or folder.
std::string FirefoxProfile(const std::string& root, std::string_view wanted, errors::Error* failure,
                           std::vector<errors::Error>* passedOver)
{
    const std::optional<std::string> text = Small(Join(root, "profiles.ini"), kMaxProfilesIni, 64, failure);
    if (!text)
        return std::string();
    std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), text->data(), text->size(), G_KEY_FILE_NONE, nullptr))
        return std::string();
    gsize count = 0;
    gchar** groups = g_key_file_get_groups(file.get(), &count);
    std::vector<std::string> names(groups, groups + count);
    g_strfreev(groups);

    const auto profileFolder = [&](const std::string& group) {
        const std::string relative = KeyValue(file.get(), group.c_str(), "IsRelative");
        const std::string path = KeyValue(file.get(), group.c_str(), "Path");
        std::string folder = FirefoxFolder(root, path, relative != "0");
        if (folder.empty() && !path.empty() && passedOver)
            passedOver->push_back(errors::Fail(errors::Kind::ProfilePassedOver, 0, Join(root, "profiles.ini"), path));
        return folder;
    };
    if (!wanted.empty()) {
        for (const std::string& group : names) {
            if (!group.starts_with("Profile"))
                continue;
            const std::string path = KeyValue(file.get(), group.c_str(), "Path");
            const std::string_view base = std::string_view(path).substr(path.rfind('/') + 1);
            if (KeyValue(file.get(), group.c_str(), "Name") == wanted || path == wanted || base == wanted)
                return profileFolder(group);
        }
        return std::string();
    }
    // The installation's default, which Firefox starts with.
    for (const std::string& group : names)
        if (group.starts_with("Install"))
            if (const std::string path = KeyValue(file.get(), group.c_str(), "Default"); !path.empty())
                return FirefoxFolder(root, path, true);
    // Else the profile marked as the default, else the first.
    std::string first;
    for (const std::string& group : names) {
        if (!group.starts_with("Profile"))
            continue;
        if (KeyValue(file.get(), group.c_str(), "Default") == "1")
            return profileFolder(group);
        if (first.empty())
            first = profileFolder(group);
    }
    return first;
}

// --- the Chromium family ------------------------------------------------------

// The profile folder's name in `root`: for an empty `wanted` the profile
// last used, else "Default"; else the folder `wanted`, or the one whose
// name in Local State is `wanted`.
std::string ChromiumProfile(const std::string& root, std::string_view wanted, errors::Error* failure)
{
    std::string lastUsed;
    std::string named;
    // LoadJson asks for the room of the tree itself.
    if (const std::optional<std::string> text = Small(Join(root, "Local State"), kMaxLocalState, 1, failure)) {
        JsonParserPtr parser;
        if (errors::Error e = LoadJson(*text, parser); e.kind == errors::Kind::OutOfMemory) {
            if (failure && !*failure)
                *failure = errors::Fail(errors::Kind::OutOfMemory, 0, Join(root, "Local State"));
        } else if (!e) {
            JsonNode* top = json_parser_get_root(parser.get());
            JsonObject* profile =
                top && JSON_NODE_HOLDS_OBJECT(top) ? ObjectMember(json_node_get_object(top), "profile") : nullptr;
            if (profile) {
                lastUsed = StringMember(profile, "last_used");
                if (JsonObject* cache = ObjectMember(profile, "info_cache"); cache && !wanted.empty()) {
                    GList* members = json_object_get_members(cache);
                    for (GList* m = members; m && named.empty(); m = m->next) {
                        const char* folder = static_cast<const char*>(m->data);
                        if (JsonObject* info = ObjectMember(cache, folder); info && StringMember(info, "name") == wanted)
                            named = folder;
                    }
                    g_list_free(members);
                }
            }
        }
    }
    if (wanted.empty()) {
        if (IsOneName(lastUsed) && IsFolder(Join(root, lastUsed)))
            return lastUsed;
        return "Default";
    }
    if (IsOneName(wanted) && IsFolder(Join(root, wanted)))
        return std::string(wanted);
    return IsOneName(named) ? named : std::string();
}

// --- together -------------------------------------------------------------------

// Each install of the browser `name` with the bookmark file of its profile
// (`wanted`, or the default), in the order of their search.
std::vector<FoundBrowser> Find(std::string_view name, std::string_view wanted, const HomePlaces& places,
                               errors::Error* failure, std::vector<errors::Error>* passedOver)
{
    std::vector<FoundBrowser> found;
    const auto add = [&found](std::string browser, std::string shown, std::string profile) {
        if (profile.empty())
            return;
        if (std::string file = BookmarkFileInProfile(profile); !file.empty())
            found.push_back({std::move(browser), std::move(shown), std::move(profile), std::move(file)});
    };
    if (name == "firefox") {
        for (const Install& install : FirefoxInstalls(places))
            add("firefox", std::string("Firefox") + install.suffix, FirefoxProfile(install.root, wanted, failure, passedOver));
        return found;
    }
    for (const Chromium& browser : kChromiumFamily) {
        if (name != browser.name)
            continue;
        for (const Install& install : ChromiumInstalls(browser, places)) {
            if (!IsFolder(install.root))
                continue;
            const std::string folder = ChromiumProfile(install.root, wanted, failure);
            if (!folder.empty())
                add(browser.name, std::string(browser.shown) + install.suffix, Join(install.root, folder));
        }
    }
    return found;
}

} // namespace

HomePlaces HomePlacesHere()
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as every program
    // of the desktop ignores it.
    return {home ? home : "", config && config[0] == '/' ? config : ""};
}

const std::vector<std::string_view>& BrowserNames()
{
    static const std::vector<std::string_view> names = {"firefox", "chromium", "chrome", "edge", "brave", "vivaldi"};
    return names;
}

std::vector<FoundBrowser> FindBrowsers(const HomePlaces& places, errors::Error* failure,
                                       std::vector<errors::Error>* passedOver)
{
    std::vector<FoundBrowser> all;
    if (places.home.empty())
        return all;
    for (const std::string_view name : BrowserNames()) {
        std::vector<FoundBrowser> found = Find(name, {}, places, failure, passedOver);
        // The same profile reached two ways (a link between the folders)
        // is one.
        for (FoundBrowser& f : found) {
            bool seen = false;
            for (const FoundBrowser& a : all)
                seen = seen || a.file == f.file;
            if (!seen)
                all.push_back(std::move(f));
        }
    }
    return all;
}

bool IsBrowserName(std::string_view source)
{
    const std::string_view name = source.substr(0, source.find(':'));
    for (const std::string_view known : BrowserNames())
        if (name == known)
            return true;
    return false;
}

errors::Error FindBrowserFile(std::string_view source, const HomePlaces& places, std::string& file,
                              std::vector<errors::Error>* passedOver)
{
    const std::size_t colon = source.find(':');
    const std::string_view name = source.substr(0, colon);
    const std::string_view wanted = colon == std::string_view::npos ? std::string_view() : source.substr(colon + 1);
    const errors::Error none = errors::Fail(errors::Kind::NoBrowser, 0, std::string(source));
    if (!IsBrowserName(name) || places.home.empty() || (colon != std::string_view::npos && wanted.empty()))
        return none;
    errors::Error failure;
    const std::vector<FoundBrowser> found = Find(name, wanted, places, &failure, passedOver);
    if (failure)
        return failure;
    if (found.empty())
        return none;
    file = found.front().file;
    return {};
}

errors::Error ResolveBookmarkSource(const std::string& given, const HomePlaces& places, std::string& file,
                                    std::vector<errors::Error>* passedOver)
{
    struct stat st {};
    if (given == "-" || ::lstat(given.c_str(), &st) == 0 || !IsBrowserName(given)) {
        file = given;
        return {};
    }
    return FindBrowserFile(given, places, file, passedOver);
}

std::vector<BrowserFolder> BrowserFolders(const HomePlaces& places)
{
    std::vector<BrowserFolder> folders;
    // A path below the home folder as the user writes it.
    const auto shown = [&places](const std::string& path) {
        const std::string home = Join(places.home, "");
        return !places.home.empty() && path.starts_with(home) ? "~/" + path.substr(home.size()) : path;
    };
    const auto add = [&](const char* name, const std::vector<Install>& installs, const char* file) {
        bool any = false;
        for (const Install& install : installs)
            if (IsFolder(install.root)) {
                folders.push_back({std::string(name) + install.suffix, shown(install.root), file});
                any = true;
            }
        // None there: the browser's own folder, where it would keep them.
        if (!any)
            folders.push_back({name, shown(installs.front().root), file});
    };
    // Firefox's newer folder first: where it is there, Firefox uses it.
    std::vector<Install> firefox = FirefoxInstalls(places);
    std::swap(firefox[0], firefox[1]);
    if (!IsFolder(firefox[0].root))
        std::swap(firefox[0], firefox[1]);
    add("Firefox", firefox, "places.sqlite");
    for (const Chromium& browser : kChromiumFamily)
        add(browser.shown, ChromiumInstalls(browser, places), "Bookmarks");
    return folders;
}

} // namespace bookmarks
