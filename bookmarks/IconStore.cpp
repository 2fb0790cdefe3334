#include "bookmarks/IconStore.h"

#include "bookmarks/PlacesCopy.h"
#include "platform/FileKind.h"
#include "platform/ProfileFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <glib.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace bookmarks {
namespace {

// At most this much of a store is read: icons are small, and a store
// larger than this is passed over rather than copied.
constexpr std::size_t kLargestStore = 256 * 1024 * 1024;

// The whole regular file at `path`, of at most kLargestStore bytes; nothing
// when it is none, larger or cannot be read.
std::optional<std::string> ReadStoreFile(const std::string& path)
{
    errors::Expected<profile::FileBytes> read = profile::ReadFile(path, kLargestStore, profile::Links::Followed);
    if (!read || read->cut)
        return std::nullopt;
    return std::move(read->bytes);
}

// The scheme and host of a URL, "https://example.org"; empty for one
// without "://".
std::string_view OriginOf(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

struct Found {
    std::string data;
    int width = 0;
};

// Whether an icon `width` wide is nearer 32 pixels than the one kept; at
// equal distance the larger wins, which scales down well.
bool Better(int width, int kept)
{
    const int a = std::abs(width - 32);
    const int b = std::abs(kept - 32);
    return a < b || (a == b && width > kept);
}

// Runs `query` (page URL, image bytes, width) on the private copy of a store
// and keeps the best icon of each page; `rootQuery` (when given: icon URL,
// image bytes, width) the best root icon of each site, under "\x01" and
// the site's origin.
IconMap ReadStore(const char* name, std::string_view database, std::string_view wal, const char* query,
                  const char* rootQuery)
{
    IconMap result;
    if (database.empty())
        return result;
    PlacesCopy folder;
    if (folder.path().empty() || folder.Write(name, database) != 0)
        return result;
    if (!wal.empty() && folder.Write(std::string(name) + "-wal", wal) != 0)
        return result;
    const std::string file = folder.path() + "/" + name;
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close_v2(db); }
    } close{db};
    if (code != SQLITE_OK)
        return result;
    // The database comes from outside: nothing in its schema runs.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);

    std::unordered_map<std::string, Found> best;
    const auto run = [db, &best](const char* sql, bool byOrigin) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const void* blob = sqlite3_column_blob(statement, 1);
            const int size = sqlite3_column_bytes(statement, 1);
            const int width = sqlite3_column_int(statement, 2);
            if (!text || !blob || size <= 0)
                continue;
            std::string key = byOrigin ? "\x01" + std::string(OriginOf(text)) : std::string(text);
            Found& kept = best[key];
            if (kept.data.empty() || Better(width, kept.width))
                kept = {std::string(static_cast<const char*>(blob), static_cast<std::size_t>(size)), width};
        }
        sqlite3_finalize(statement);
    };
    run(query, false);
    if (rootQuery)
        run(rootQuery, true);
    for (auto& [page, found] : best)
        if (std::string url = ImageDataUrl(found.data); !url.empty())
            result.emplace(page, std::move(url));
    return result;
}

// A page's own icon, else its site's root icon (kept under "\x01" + origin).
std::string IconOf(const IconMap& icons, const std::string& url)
{
    if (const auto found = icons.find(url); found != icons.end())
        return found->second;
    if (const std::string_view origin = OriginOf(url); !origin.empty())
        if (const auto found = icons.find("\x01" + std::string(origin)); found != icons.end())
            return found->second;
    return {};
}

} // namespace

std::vector<std::string> IconStoreNames(std::string_view bookmarkName)
{
    std::vector<std::string> names;
    if (bookmarkName.empty() || bookmarkName == "places.sqlite")
        names.insert(names.end(), {"favicons.sqlite", "favicons.sqlite-wal"});
    if (bookmarkName.empty() || bookmarkName == "Bookmarks")
        names.insert(names.end(), {"Favicons", "Favicons-journal", "Favicons-wal"});
    return names;
}

std::string ImageDataUrl(std::string_view bytes)
{
    const auto starts = [bytes](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
    const char* type = nullptr;
    if (starts("\x89PNG\r\n\x1a\n"))
        type = "image/png";
    else if (starts("GIF87a") || starts("GIF89a"))
        type = "image/gif";
    else if (starts("\xFF\xD8\xFF"))
        type = "image/jpeg";
    else if (starts(std::string_view("\0\0\1\0", 4)))
        type = "image/x-icon";
    else if (starts("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP")
        type = "image/webp";
    else if (bytes.substr(0, 512).find("<svg") != std::string_view::npos)
        type = "image/svg+xml";
    if (!type)
        return {};
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string url = std::string("data:") + type + ";base64," + encoded;
    g_free(encoded);
    return url;
}

IconMap ReadFirefoxIcons(std::string_view database, std::string_view wal)
{
    // Pages and their icons; root icons (the site's /favicon.ico) apply to
    // every page of their site that has none of its own.
    return ReadStore("favicons.sqlite", database, wal,
                     "SELECT p.page_url, i.data, i.width FROM moz_pages_w_icons p"
                     " JOIN moz_icons_to_pages ip ON ip.page_id = p.id"
                     " JOIN moz_icons i ON i.id = ip.icon_id WHERE i.data IS NOT NULL",
                     "SELECT icon_url, data, width FROM moz_icons WHERE root = 1 AND data IS NOT NULL");
}

IconMap ReadChromiumIcons(std::string_view database, std::string_view wal)
{
    return ReadStore("Favicons", database, wal,
                     "SELECT m.page_url, b.image_data, b.width FROM icon_mapping m"
                     " JOIN favicon_bitmaps b ON b.icon_id = m.icon_id WHERE b.image_data IS NOT NULL",
                     nullptr);
}

IconMap ReadIconStore(const std::string& source)
{
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0)
        return {};
    std::string folder = S_ISDIR(st.st_mode) ? source : files::SplitPath(source).first;
    if (!S_ISDIR(st.st_mode) && files::SplitPath(folder).second == "bookmarkbackups")
        folder = files::SplitPath(folder).first;
    if (const std::optional<std::string> database = ReadStoreFile(folder + "/favicons.sqlite"))
        return ReadFirefoxIcons(*database, ReadStoreFile(folder + "/favicons.sqlite-wal").value_or(""));
    if (const std::optional<std::string> database = ReadStoreFile(folder + "/Favicons"))
        return ReadChromiumIcons(*database, ReadStoreFile(folder + "/Favicons-wal").value_or(""));
    return {};
}

void AttachIcons(linktree::Folder& tree, const IconMap& icons)
{
    if (icons.empty())
        return;
    std::vector<linktree::Folder*> pending{&tree};
    while (!pending.empty()) {
        linktree::Folder* folder = pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < folder->links().size(); ++i) {
            const linktree::Link& link = folder->links()[i];
            if (!link.iconData().empty())
                continue;
            if (std::string icon = IconOf(icons, link.url); !icon.empty())
                folder->SetLinkIcon(i, std::move(icon));
        }
        for (const auto& sub : folder->folders())
            pending.push_back(sub.get());
    }
}

} // namespace bookmarks
