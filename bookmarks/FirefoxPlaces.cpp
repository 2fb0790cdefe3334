#include "bookmarks/FirefoxPlaces.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/FirefoxRoots.h"
#include "bookmarks/PlacesCopy.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace bookmarks {
namespace {

struct Row {
    std::int64_t id;
    int type;
    std::int64_t parent;
    std::string title;
    std::string url;
    std::string guid;
    std::int64_t added;
    std::int64_t modified;
    std::string tags;    // comma-separated, in the order they were given
    std::string keyword;
    std::string charset;
};

// A column's text, a NUL in it (of a TEXT or a BLOB) dropped, as the other
// readers drop it.
std::string Text(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    std::string result = text ? std::string(reinterpret_cast<const char*>(text),
                                            static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                              : std::string();
    std::erase(result, '\0');
    return result;
}

errors::Error SqliteError(sqlite3* db, int code)
{
    if (code == SQLITE_NOMEM)
        return errors::Fail(errors::Kind::OutOfMemory);
    // The private copy is in the temporary folder, and so are SQLite's own
    // temporary files: a full one is named as such.
    const int system = db ? sqlite3_system_errno(db) : 0;
    if (code == SQLITE_FULL || system == ENOSPC || system == EDQUOT)
        return errors::Fail(errors::Kind::SourceUnreadable, system ? system : ENOSPC, TemporaryFolder());
    // The system refused (descriptors or memory ran out, an I/O error): its
    // reason, not the database's.
    if (system != 0 && ((code & 0xFF) == SQLITE_CANTOPEN || (code & 0xFF) == SQLITE_IOERR))
        return errors::Fail(errors::Kind::SourceUnreadable, system);
    const std::string said = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (said.rfind("no such table", 0) == 0 || said.rfind("no such column", 0) == 0)
        return errors::Fail(errors::Kind::NotBookmarks, 0, std::string(), "SQLite: " + said);
    return errors::Fail(errors::Kind::Damaged, 0, std::string(), "SQLite: " + said);
}

// What a read of a database of `bytes` bytes may take: no real table of
// that size holds more rows than `rows` (a cell of a row takes more than 16
// bytes of its pages), and no statement on it needs more than `steps` of
// SQLite's instructions. A view or a join of a crafted database could give
// rows without end; past these it holds more than a bookmark store can.
struct Limits {
    std::size_t rows;
    std::uint64_t steps;
};

Limits LimitsOf(std::size_t bytes)
{
    const std::size_t rows = bytes / 16 + 1024;
    return {rows, std::uint64_t(rows) * 500};
}

// Called by SQLite every kStepsPerCall instructions: interrupts the
// statement once the budget is spent.
constexpr int kStepsPerCall = 1000;

struct Budget {
    std::uint64_t left;
    bool spent = false;
};

int Spend(void* budget)
{
    auto* b = static_cast<Budget*>(budget);
    if (b->left < kStepsPerCall) {
        b->spent = true;
        return 1;
    }
    b->left -= kStepsPerCall;
    return 0;
}

// The first problem SQLite's checks find in the bookmark table and its
// indexes (integrity_check) and in the table of addresses (quick_check), or
// none: damage that a read would pass without a word (a page that lost some
// of its cells) is found before any page is made. Only these two tables are
// checked, so a long history costs little.
errors::Error CheckTables(sqlite3* db)
{
    for (const char* check : {"PRAGMA integrity_check(moz_bookmarks)", "PRAGMA quick_check(moz_places)"}) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, check, -1, &statement, nullptr);
        if (code != SQLITE_OK)
            return SqliteError(db, code);
        std::string found;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
            if (const std::string line = Text(statement, 0);
                line != "ok" && line.rfind("***", 0) != 0 && found.empty())
                found = line;
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE)
            return SqliteError(db, code);
        if (!found.empty())
            return errors::Fail(errors::Kind::Damaged, 0, std::string(), "SQLite: " + found);
    }
    return {};
}

// Whether the database has the table `name`.
bool HasTable(sqlite3* db, const char* name)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &statement,
                           nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// The columns of what Firefox keeps of a bookmark's place beside its
// address, as its backups and its export give them: the tags (the names of
// the tag folders that hold a bookmark of the place, comma-separated, in the
// order they were given), the keyword, and the character set remembered for
// the page. A database without the tables of keywords or annotations (an
// older or a crafted one) gives none of those.
std::string DetailColumns(sqlite3* db)
{
    std::string columns =
        "(SELECT GROUP_CONCAT(title, ',') FROM (SELECT t.title AS title FROM moz_bookmarks e"
        " JOIN moz_bookmarks t ON t.id = e.parent"
        " JOIN moz_bookmarks r ON r.id = t.parent AND r.guid = 'tags________'"
        " WHERE b.type = 1 AND e.fk = b.fk AND e.type = 1 ORDER BY e.id)), ";
    columns += HasTable(db, "moz_keywords")
                   ? "(SELECT k.keyword FROM moz_keywords k WHERE b.type = 1 AND k.place_id = b.fk ORDER BY k.id"
                     " LIMIT 1), "
                   : "NULL, ";
    columns += HasTable(db, "moz_annos") && HasTable(db, "moz_anno_attributes")
                   ? "(SELECT a.content FROM moz_annos a JOIN moz_anno_attributes n ON n.id = a.anno_attribute_id"
                     " WHERE b.type = 1 AND a.place_id = b.fk AND n.name = 'URIProperties/characterSet' LIMIT 1)"
                   : "NULL";
    return columns;
}

// Every bookmark row with the address of its place, in the order of their
// parents and their positions there.
errors::Error ReadRows(const std::string& file, const Limits& limits, std::vector<Row>& rows)
{
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close_v2(db); }
    } close{db};
    if (code != SQLITE_OK)
        return SqliteError(db, code);
    // The database comes from outside: nothing in its schema runs functions
    // with side effects, and damaged pages are told, not trusted.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    Budget budget{limits.steps};
    sqlite3_progress_handler(db, kStepsPerCall, Spend, &budget);
    const auto tooLarge = [] { return errors::Fail(errors::Kind::TooLarge); };
    if (errors::Error e = CheckTables(db))
        return budget.spent ? tooLarge() : e;
    sqlite3_stmt* statement = nullptr;
    const std::string query = "SELECT b.id, b.type, b.parent, b.title, p.url, b.guid, b.dateAdded, b.lastModified, "
                              + DetailColumns(db)
                              + " FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk"
                                " ORDER BY b.parent, b.position, b.id";
    code = sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr);
    if (code != SQLITE_OK)
        return SqliteError(db, code);
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (rows.size() == limits.rows) {
            sqlite3_finalize(statement);
            return tooLarge();
        }
        rows.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_int(statement, 1),
                        sqlite3_column_int64(statement, 2), Text(statement, 3), Text(statement, 4),
                        Text(statement, 5), sqlite3_column_int64(statement, 6),
                        sqlite3_column_int64(statement, 7), Text(statement, 8), Text(statement, 9),
                        Text(statement, 10)});
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        return budget.spent ? tooLarge() : SqliteError(db, code);
    return {};
}

// The tree of the rows, from the roots down, each row taken once: a
// database whose rows do not make a tree cannot make a loop of it.
errors::Error TreeOf(const std::vector<Row>& rows, Folder& tree)
{
    // Rows come sorted by parent: the children of each are one run of rows.
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> children;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end].parent == rows[i].parent)
            ++end;
        children.emplace(rows[i].parent, std::make_pair(i, end));
        i = end;
    }
    std::vector<bool> taken(rows.size(), false);
    struct Pending {
        std::int64_t id;
        Folder* folder;
        std::size_t level;
    };
    std::deque<Pending> pending;
    Folder result;
    // The roots in the order of the places root's children (menu, toolbar,
    // tags, other, mobile), wherever each stands.
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].type == 2 && FirefoxRootOf(rows[i].guid) == FirefoxRoot::Places)
            roots.push_back(i);
    const auto childrenOf = [&children](std::int64_t id) {
        const auto found = children.find(id);
        return found == children.end() ? std::make_pair(std::size_t(0), std::size_t(0)) : found->second;
    };
    std::vector<std::size_t> placed;
    if (!roots.empty()) {
        taken[roots.front()] = true;
        const auto [begin, end] = childrenOf(rows[roots.front()].id);
        for (std::size_t i = begin; i < end; ++i)
            placed.push_back(i);
    } else {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].type == 2 && FirefoxRootOf(rows[i].guid) != FirefoxRoot::None)
                placed.push_back(i);
    }
    // The menu first, then the toolbar, then the other bookmarks, as the
    // export writes them, whatever their positions.
    std::stable_sort(placed.begin(), placed.end(), [&rows](std::size_t a, std::size_t b) {
        return FirefoxRootOf(rows[a].guid) < FirefoxRootOf(rows[b].guid);
    });
    // Adds the rows below `id` to `folder`, its sub-folders to be filled later.
    const auto fill = [&](std::int64_t id, Folder* folder, std::size_t level) {
        const auto [begin, end] = childrenOf(id);
        for (std::size_t i = begin; i < end; ++i) {
            if (taken[i])
                continue;
            taken[i] = true;
            const Row& row = rows[i];
            const Time added = FirefoxTime(row.added);
            const Time modified = FirefoxTime(row.modified);
            if (row.type == 1) {
                folder->AddLink({.title = row.title, .url = row.url, .added = added, .modified = modified,
                                 .tags = row.tags, .keyword = row.keyword, .charset = row.charset});
            } else if (row.type == 2) {
                if (level == kMaxDepth)
                    return false;
                pending.push_back(
                    {row.id, &folder->AddFolder({.name = row.title, .added = added, .modified = modified}), level + 1});
            } else if (row.type == 3) {
                folder->AddSeparator();
            }
        }
        return true;
    };
    for (const std::size_t i : placed) {
        if (taken[i] || rows[i].type != 2)
            continue;
        taken[i] = true;
        const auto [begin, end] = childrenOf(rows[i].id);
        if (Folder* folder = FirefoxRootFolder(result, FirefoxRootOf(rows[i].guid), begin == end,
                                               FirefoxTime(rows[i].added), FirefoxTime(rows[i].modified)))
            if (!fill(rows[i].id, folder, folder == &result ? 0u : 1u))
                return errors::Fail(errors::Kind::TooDeep);
    }
    while (!pending.empty()) {
        const auto [id, folder, level] = pending.front();
        pending.pop_front();
        if (!fill(id, folder, level))
            return errors::Fail(errors::Kind::TooDeep);
    }
    tree = std::move(result);
    return {};
}

} // namespace

errors::Error ReadPlaces(std::string_view database, std::string_view wal, Folder& tree)
{
    PlacesCopy folder;
    if (folder.path().empty())
        return errors::Fail(errors::Kind::SourceUnreadable, folder.error(), TemporaryFolder());
    const std::string file = folder.path() + "/places.sqlite";
    if (const int error = folder.Write("places.sqlite", database))
        return errors::Fail(errors::Kind::SourceUnreadable, error, error == ENOSPC || error == EDQUOT ? TemporaryFolder() : file);
    if (!wal.empty()) {
        if (const int error = folder.Write("places.sqlite-wal", wal))
            return errors::Fail(errors::Kind::SourceUnreadable, error, error == ENOSPC || error == EDQUOT ? TemporaryFolder() : file + "-wal");
    }
    std::vector<Row> rows;
    if (errors::Error e = ReadRows(file, LimitsOf(database.size() + wal.size()), rows))
        return e;
    return TreeOf(rows, tree);
}

} // namespace bookmarks
