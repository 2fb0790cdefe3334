#include "bookmarks/BrowserProfiles.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/FirefoxProfiles.h"
#include "bookmarks/JsonText.h"
#include "bookmarks/SmallFile.h"
#include "bookmarks/Sources.h"
#include "platform/FileKind.h"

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
// read. Falkon's profiles.ini is smaller still.
constexpr std::size_t kMaxLocalState = 16u << 20;
constexpr std::size_t kMaxProfilesIni = 1u << 20;

// One folder name below a browser's folder: no way out of it.
bool IsOneName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::string ConfigHome(const HomePlaces& places)
{
    return places.configHome.empty() ? Join(places.home, ".config") : places.configHome;
}

std::string DataHome(const HomePlaces& places)
{
    return places.dataHome.empty() ? Join(places.home, ".local/share") : places.dataHome;
}

struct Install {
    std::string_view suffix;
    std::string root; // the browser's folder of profiles
    bool isProfile = false;
};

std::vector<Install> InstallsOf(const Source& source, const HomePlaces& places)
{
    std::vector<Install> installs;
    for (const Place& place : source.places) {
        const std::string base = place.base == Base::Home     ? places.home
                                 : place.base == Base::Config ? ConfigHome(places)
                                                              : DataHome(places);
        installs.push_back({place.suffix, Join(base, place.path), place.isProfile});
    }
    return installs;
}

// A profile found in a browser's folder.
struct Profile {
    std::string name; // Firefox's name of it; empty for the others
    std::string folder;
    bool isDefault = true;
};

// --- the Chromium family ------------------------------------------------------

// The profile folder in `root`: for an empty `wanted` the profile last
// used, else "Default", else the folder itself where it holds the
// bookmarks (Opera keeps its one profile there); else the folder `wanted`,
// or the one whose name in Local State is `wanted`.
std::string ChromiumProfile(const Source& source, const std::string& root, std::string_view wanted,
                            SearchNotes& notes)
{
    std::string lastUsed;
    std::string named;
    // LoadJson asks for the room of the tree itself.
    const errors::Expected<std::optional<std::string>> text =
        ReadSmallFile(Join(root, "Local State"), kMaxLocalState, 1);
    if (!text)
        notes.Fail(text.error());
    if (text && *text) {
        JsonParserPtr parser;
        if (errors::Error e = LoadJson(**text, parser); e.kind == errors::Kind::OutOfMemory) {
            notes.Fail(errors::Fail(errors::Kind::OutOfMemory, 0, Join(root, "Local State")));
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
            return Join(root, lastUsed);
        if (!IsFolder(Join(root, "Default")))
            for (const std::string_view name : source.files)
                if (files::IsRegularFile(Join(root, name)))
                    return root;
        return Join(root, "Default");
    }
    if (IsOneName(wanted) && IsFolder(Join(root, wanted)))
        return Join(root, wanted);
    return IsOneName(named) ? Join(root, named) : std::string();
}

// --- Falkon -------------------------------------------------------------------

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

// The profile Falkon starts with: [Profiles] startProfile of profiles.ini,
// else "default".
std::string FalkonProfile(const std::string& root, std::string_view wanted, SearchNotes& notes)
{
    if (!wanted.empty())
        return IsOneName(wanted) ? Join(root, wanted) : std::string();
    std::string start = "default";
    const errors::Expected<std::optional<std::string>> text =
        ReadSmallFile(Join(root, "profiles.ini"), kMaxProfilesIni, 64);
    if (!text)
        notes.Fail(text.error());
    if (text && *text) {
        const std::string& bytes = **text;
        std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
        if (g_key_file_load_from_data(file.get(), bytes.data(), bytes.size(), G_KEY_FILE_NONE, nullptr)) {
            gchar* value = g_key_file_get_value(file.get(), "Profiles", "startProfile", nullptr);
            if (value && IsOneName(value))
                start = value;
            g_free(value);
        }
    }
    return Join(root, start);
}

// --- together -------------------------------------------------------------------

// The profiles of one install: the one wanted, or the default (and, where
// `all`, every other profile the browser lists).
std::vector<Profile> ProfilesOf(const Source& source, const std::string& root, std::string_view wanted, bool all,
                                SearchNotes& notes)
{
    std::vector<Profile> profiles;
    if (!IsFolder(root))
        return profiles;
    switch (source.profiles) {
    case Profiles::Firefox: {
        FirefoxProfiles listed = FirefoxProfilesIn(root);
        notes.Add(std::move(listed.notes));
        for (FirefoxProfile& p : listed.profiles) {
            const std::string base = p.folder.substr(p.folder.rfind('/') + 1);
            const bool match = wanted.empty() ? p.isDefault || all
                                              : p.name == wanted || base == wanted || p.folder == Join(root, wanted);
            if (match)
                profiles.push_back({std::move(p.name), std::move(p.folder), p.isDefault});
            if (match && !wanted.empty())
                break;
        }
        break;
    }
    case Profiles::Chromium:
        if (std::string folder = ChromiumProfile(source, root, wanted, notes); !folder.empty())
            profiles.push_back({{}, std::move(folder)});
        break;
    case Profiles::Falkon:
        if (std::string folder = FalkonProfile(root, wanted, notes); !folder.empty())
            profiles.push_back({{}, std::move(folder)});
        break;
    case Profiles::Folder:
        if (wanted.empty())
            profiles.push_back({{}, root});
        break;
    case Profiles::None:
        break;
    }
    return profiles;
}

// The file of `source` in `profile` that holds its bookmarks; empty when none.
std::string FileIn(const Source& source, const std::string& profile)
{
    for (const std::string_view name : source.files)
        if (std::string file = Join(profile, name); files::IsRegularFile(file))
            return file;
    return std::string();
}

// Each install of the browser `source` with the bookmark file of its profile
// (`wanted`, or the default; where `all`, every profile), in the order of
// their search.
std::vector<FoundBrowser> Find(const Source& source, std::string_view wanted, bool all, const HomePlaces& places,
                               SearchNotes& notes)
{
    std::vector<FoundBrowser> found;
    for (const Install& install : InstallsOf(source, places)) {
        for (Profile& profile : ProfilesOf(source, install.root, wanted, all, notes)) {
            std::string file = FileIn(source, profile.folder);
            if (file.empty())
                continue;
            std::string name(source.name);
            std::string shown = std::string(source.shown) + std::string(install.suffix);
            if (!profile.isDefault) {
                name += ":" + profile.name;
                shown += ": " + profile.name;
            }
            found.push_back({std::move(name), std::move(shown), std::move(profile.folder), std::move(file),
                             profile.isDefault});
        }
    }
    return found;
}

} // namespace

HomePlaces HomePlacesHere()
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_CONFIG_HOME or XDG_DATA_HOME is invalid and ignored, as
    // every program of the desktop ignores it.
    return {home ? home : "", config && config[0] == '/' ? config : "", data && data[0] == '/' ? data : ""};
}

const std::vector<std::string_view>& BrowserNames()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const Source& source : Sources())
            if (!source.name.empty())
                list.push_back(source.name);
        return list;
    }();
    return names;
}

BrowserSearch FindBrowsers(const HomePlaces& places)
{
    BrowserSearch search;
    std::vector<FoundBrowser>& all = search.found;
    if (places.home.empty())
        return search;
    for (const Source& source : Sources()) {
        if (source.name.empty())
            continue;
        std::vector<FoundBrowser> found = Find(source, {}, true, places, search.notes);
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
    return search;
}

bool IsBrowserName(std::string_view source)
{
    return SourceNamed(source.substr(0, source.find(':'))) != nullptr;
}

ResolvedSource FindBrowserFile(std::string_view source, const HomePlaces& places)
{
    const std::size_t colon = source.find(':');
    const std::string_view name = source.substr(0, colon);
    const std::string_view wanted = colon == std::string_view::npos ? std::string_view() : source.substr(colon + 1);
    ResolvedSource resolved;
    const errors::Error none = errors::Fail(errors::Kind::NoBrowser, 0, std::string(source));
    const Source* browser = SourceNamed(name);
    if (!browser || places.home.empty() || (colon != std::string_view::npos && wanted.empty())) {
        resolved.failure = none;
        return resolved;
    }
    SearchNotes notes;
    const std::vector<FoundBrowser> found = Find(*browser, wanted, false, places, notes);
    resolved.passedOver = std::move(notes.passedOver);
    if (notes.failure) {
        resolved.failure = std::move(notes.failure);
    } else if (found.empty()) {
        resolved.failure = none;
    } else {
        resolved.file = found.front().file;
        resolved.shown = found.front().shown;
    }
    return resolved;
}

ResolvedSource ResolveBookmarkSource(const std::string& given, const HomePlaces& places)
{
    ResolvedSource resolved;
    // The file's or folder's own name, unless a browser is found.
    std::string path = given;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    resolved.shown = path.substr(path.rfind('/') + 1);
    struct stat st {};
    if (given != "-" && ::stat(given.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A browser's own folder of profiles stands for its default profile.
        for (const Source& source : Sources()) {
            if (source.profiles == Profiles::None || source.profiles == Profiles::Folder)
                continue;
            for (const Install& install : InstallsOf(source, places)) {
                struct stat at {};
                if (::stat(install.root.c_str(), &at) != 0 || at.st_dev != st.st_dev || at.st_ino != st.st_ino)
                    continue;
                SearchNotes notes;
                const std::vector<Profile> profiles = ProfilesOf(source, given, {}, false, notes);
                resolved.passedOver = std::move(notes.passedOver);
                for (const Profile& profile : profiles)
                    if (std::string found = FileIn(source, profile.folder); !found.empty()) {
                        resolved.file = std::move(found);
                        resolved.shown = std::string(source.shown) + std::string(install.suffix);
                        return resolved;
                    }
                resolved.failure = notes.failure ? std::move(notes.failure)
                                                 : errors::Fail(errors::Kind::NoBrowser, 0, given);
                return resolved;
            }
        }
    }
    if (given == "-" || ::lstat(given.c_str(), &st) == 0) {
        resolved.file = given;
        return resolved;
    }
    if (IsBrowserName(given))
        return FindBrowserFile(given, places);
    // A name alone, no path: a browser this program does not know.
    if (given.find('/') == std::string::npos && given.find('.') == std::string::npos)
        resolved.failure = errors::Fail(errors::Kind::UnknownSource, 0, given);
    else
        resolved.file = given;
    return resolved;
}

std::vector<BrowserFolder> BrowserFolders(const HomePlaces& places)
{
    std::vector<BrowserFolder> folders;
    // A path below the home folder as the user writes it.
    const auto shown = [&places](const std::string& path) {
        const std::string home = Join(places.home, "");
        return !places.home.empty() && path.starts_with(home) ? "~/" + path.substr(home.size()) : path;
    };
    for (const Source& source : Sources()) {
        if (source.name.empty())
            continue;
        std::vector<Install> installs = InstallsOf(source, places);
        // Firefox's newer folder first: where it is there, Firefox uses it.
        if (source.profiles == Profiles::Firefox && installs.size() > 1) {
            std::swap(installs[0], installs[1]);
            if (!IsFolder(installs[0].root))
                std::swap(installs[0], installs[1]);
        }
        const std::string file(source.files.front());
        const auto profiles = [&source](const Install& install) {
            return source.profiles != Profiles::Folder && !install.isProfile;
        };
        bool any = false;
        for (const Install& install : installs)
            if (IsFolder(install.root)) {
                folders.push_back({std::string(source.name), std::string(source.shown) + std::string(install.suffix),
                                   shown(install.root), file, profiles(install)});
                any = true;
            }
        // None there: the browser's own folder, where it would keep them.
        if (!any)
            folders.push_back({std::string(source.name), std::string(source.shown), shown(installs.front().root), file,
                               profiles(installs.front())});
    }
    return folders;
}

} // namespace bookmarks
