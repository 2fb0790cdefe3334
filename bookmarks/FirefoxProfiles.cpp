#include "bookmarks/FirefoxProfiles.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/PlacesCopy.h"
#include "bookmarks/SmallFile.h"
#include "platform/FileKind.h"

#include <glib.h>
#include <sqlite3.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace bookmarks {
namespace {

using files::Join;

// profiles.ini and installs.ini are small: a larger one is no browser's,
// and GLib's key file takes some 50 times its size in memory.
constexpr std::size_t kMaxIni = 1u << 20;
// A profile group's database holds a row for each profile and a few
// settings; a larger one is not read.
constexpr off_t kMaxGroupDatabase = 16 << 20;
// No more profiles than these are taken from one database, and no more
// than this many of SQLite's instructions spent on them (a crafted view
// without end).
constexpr int kMaxGroupProfiles = 10000;
constexpr int kMaxGroupSteps = 10000000;

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileFree>;

KeyFilePtr LoadIni(const std::string& path, SearchNotes& notes)
{
    const errors::Expected<std::optional<std::string>> text = ReadSmallFile(path, kMaxIni, 64);
    if (!text)
        notes.Fail(text.error());
    if (!text || !*text)
        return nullptr;
    const std::string& bytes = **text;
    KeyFilePtr file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), bytes.data(), bytes.size(), G_KEY_FILE_NONE, nullptr))
        return nullptr;
    return file;
}

std::vector<std::string> Groups(GKeyFile* file)
{
    gsize count = 0;
    gchar** groups = g_key_file_get_groups(file, &count);
    std::vector<std::string> names(groups, groups + count);
    g_strfreev(groups);
    return names;
}

std::string KeyValue(GKeyFile* file, const std::string& group, const char* key)
{
    gchar* value = g_key_file_get_value(file, group.c_str(), key, nullptr);
    std::string result = value ? value : "";
    g_free(value);
    return result;
}

// A profile's folder: a path relative to the folder of profiles, or, where
// IsRelative=0, an absolute path. A relative path there would name a
// folder below whatever the current folder is: none.
std::string FolderOf(const std::string& root, const std::string& path, bool relative)
{
    if (path.empty())
        return std::string();
    if (!relative)
        return path[0] == '/' ? path : std::string();
    return path[0] != '/' ? Join(root, path) : path;
}

std::string BaseName(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return trimmed.substr(trimmed.rfind('/') + 1);
}

struct Found {
    std::vector<FirefoxProfile> profiles;
    void Add(std::string name, std::string folder)
    {
        if (folder.empty())
            return;
        for (const FirefoxProfile& p : profiles)
            if (p.folder == folder)
                return;
        profiles.push_back({name.empty() ? BaseName(folder) : std::move(name), std::move(folder), false});
    }
};

int StopAfter(void* steps)
{
    return --*static_cast<int*>(steps) <= 0;
}

// The profiles of one profile group's database (path and name of each row
// of its "Profiles" table, the path relative to the folder of profiles).
void AddGroup(const std::string& root, const std::string& database, Found& found)
{
    struct stat st {};
    if (::stat(database.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxGroupDatabase)
        return;
    std::string bytes, wal;
    if (ReadBytes(database, bytes))
        return;
    if (errors::Error e = ReadBytes(database + "-wal", wal); e && e.system != ENOENT)
        return;
    PlacesCopy copy;
    if (copy.path().empty() || copy.Write("groups.sqlite", bytes) || (!wal.empty() && copy.Write("groups.sqlite-wal", wal)))
        return;
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2((copy.path() + "/groups.sqlite").c_str(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close_v2(db); }
    } close{db};
    if (opened != SQLITE_OK)
        return;
    int steps = kMaxGroupSteps / 1000;
    sqlite3_progress_handler(db, 1000, StopAfter, &steps);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT path, name FROM Profiles ORDER BY id", -1, &statement, nullptr) != SQLITE_OK)
        return;
    for (int row = 0; row < kMaxGroupProfiles && sqlite3_step(statement) == SQLITE_ROW; ++row) {
        const auto text = [statement](int column) {
            const unsigned char* value = sqlite3_column_text(statement, column);
            return value ? std::string(reinterpret_cast<const char*>(value),
                                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
        };
        found.Add(text(1), FolderOf(root, text(0), true));
    }
    sqlite3_finalize(statement);
}

// The databases below "Profile Groups/", in the order of their names.
std::vector<std::string> GroupDatabases(const std::string& root)
{
    std::vector<std::string> databases;
    const std::string folder = Join(root, "Profile Groups");
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return databases;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 7 && name.ends_with(".sqlite"))
            databases.push_back(Join(folder, name));
    }
    ::closedir(dir);
    std::sort(databases.begin(), databases.end());
    return databases;
}

} // namespace

FirefoxProfiles FirefoxProfilesIn(const std::string& root)
{
    SearchNotes notes;
    Found found;
    std::string installDefault;
    std::string markedDefault;
    if (KeyFilePtr ini = LoadIni(Join(root, "profiles.ini"), notes)) {
        for (const std::string& group : Groups(ini.get())) {
            if (group.starts_with("Install")) {
                if (const std::string path = KeyValue(ini.get(), group, "Default"); installDefault.empty())
                    installDefault = FolderOf(root, path, true);
                continue;
            }
            if (!group.starts_with("Profile"))
                continue;
            const std::string path = KeyValue(ini.get(), group, "Path");
            const std::string folder = FolderOf(root, path, KeyValue(ini.get(), group, "IsRelative") != "0");
            if (folder.empty() && !path.empty())
                notes.passedOver.push_back(
                    errors::Fail(errors::Kind::ProfilePassedOver, 0, Join(root, "profiles.ini"), path));
            if (!folder.empty() && markedDefault.empty() && KeyValue(ini.get(), group, "Default") == "1")
                markedDefault = folder;
            found.Add(KeyValue(ini.get(), group, "Name"), folder);
        }
    }
    // installs.ini names each installation's default too (the same as
    // profiles.ini's [Install…] groups, which newer versions may leave out).
    if (KeyFilePtr ini = LoadIni(Join(root, "installs.ini"), notes)) {
        for (const std::string& group : Groups(ini.get())) {
            const std::string folder = FolderOf(root, KeyValue(ini.get(), group, "Default"), true);
            if (installDefault.empty())
                installDefault = folder;
            found.Add(std::string(), folder);
        }
    }
    if (!installDefault.empty())
        found.Add(std::string(), installDefault);
    for (const std::string& database : GroupDatabases(root))
        AddGroup(root, database, found);

    std::vector<FirefoxProfile>& profiles = found.profiles;
    const std::string& chosen = !installDefault.empty() ? installDefault : markedDefault;
    auto first = std::find_if(profiles.begin(), profiles.end(),
                              [&chosen](const FirefoxProfile& p) { return p.folder == chosen; });
    if (first == profiles.end())
        first = profiles.begin();
    if (first != profiles.end()) {
        first->isDefault = true;
        std::rotate(profiles.begin(), first, first + 1);
    }
    return {std::move(profiles), std::move(notes)};
}

} // namespace bookmarks
