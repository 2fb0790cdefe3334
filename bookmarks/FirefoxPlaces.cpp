#include "bookmarks/FirefoxPlaces.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/FirefoxRoots.h"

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

// The temporary folder: TMPDIR when set, else /tmp. Read on each use, so a
// caller that points TMPDIR elsewhere is followed from then on.
std::string TemporaryFolder()
{
    const char* set = std::getenv("TMPDIR");
    return set && *set ? set : "/tmp";
}

// A folder of its own below the temporary folder, removed with what it holds.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::string pattern = TemporaryFolder() + "/zelk-places-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        else
            m_errno = errno ? errno : EIO;
    }
    ~PrivateFolder()
    {
        if (m_path.empty())
            return;
        for (const std::string& name : m_files)
            ::unlink((m_path + "/" + name).c_str());
        ::rmdir(m_path.c_str());
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::string& path() const { return m_path; }
    int error() const { return m_errno; }

    // Writes `bytes` as the file `name`; the errno of a failure, or 0.
    int Write(const std::string& name, std::string_view bytes)
    {
        const std::string file = m_path + "/" + name;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        m_files.push_back(name);
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : EIO;
                ::close(fd);
                return error;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return ::close(fd) == 0 ? 0 : errno;
    }
    // A file SQLite makes beside the database, removed with the folder.
    void Expect(const std::string& name) { m_files.push_back(name); }

private:
    std::string m_path;
    std::vector<std::string> m_files;
    int m_errno = 0;
};

struct Row {
    std::int64_t id;
    int type;
    std::int64_t parent;
    std::string title;
    std::string url;
    std::string guid;
    std::int64_t added;
    std::int64_t modified;
};

std::string Text(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

errors::Error SqliteError(sqlite3* db, int code)
{
    if (code == SQLITE_NOMEM)
        return errors::Fail(errors::Kind::OutOfMemory);
    const std::string said = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (said.rfind("no such table", 0) == 0 || said.rfind("no such column", 0) == 0)
        return errors::Fail(errors::Kind::NotBookmarks, 0, std::string(), "SQLite: " + said);
    return errors::Fail(errors::Kind::Damaged, 0, std::string(), "SQLite: " + said);
}

// Every bookmark row with the address of its place, in the order of their
// parents and their positions there.
errors::Error ReadRows(const std::string& file, std::vector<Row>& rows)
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
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db,
                              "SELECT b.id, b.type, b.parent, b.title, p.url, b.guid, b.dateAdded, b.lastModified"
                              " FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk"
                              " ORDER BY b.parent, b.position, b.id",
                              -1, &statement, nullptr);
    if (code != SQLITE_OK)
        return SqliteError(db, code);
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_int(statement, 1),
                        sqlite3_column_int64(statement, 2), Text(statement, 3), Text(statement, 4),
                        Text(statement, 5), sqlite3_column_int64(statement, 6),
                        sqlite3_column_int64(statement, 7)});
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        return SqliteError(db, code);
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
                folder->AddLink({.title = row.title, .url = row.url, .added = added, .modified = modified});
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
    PrivateFolder folder;
    if (folder.path().empty())
        return errors::Fail(errors::Kind::SourceUnreadable, folder.error(), TemporaryFolder());
    const std::string file = folder.path() + "/places.sqlite";
    // What SQLite makes beside a database in WAL mode, even to read it.
    folder.Expect("places.sqlite-shm");
    folder.Expect("places.sqlite-journal");
    if (const int error = folder.Write("places.sqlite", database))
        return errors::Fail(errors::Kind::SourceUnreadable, error, file);
    if (!wal.empty()) {
        if (const int error = folder.Write("places.sqlite-wal", wal))
            return errors::Fail(errors::Kind::SourceUnreadable, error, file + "-wal");
    } else {
        folder.Expect("places.sqlite-wal");
    }
    std::vector<Row> rows;
    if (errors::Error e = ReadRows(file, rows))
        return e;
    return TreeOf(rows, tree);
}

} // namespace bookmarks
