// Places databases made by hand for the tests of what a hostile or damaged
// one does: the tables Firefox makes (the columns the reader asks for, the
// indexes of the bookmark table), the places root and the bookmarks menu,
// and what a test adds with its own statements.
#pragma once

#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <string>

namespace testing_support {

inline constexpr const char* kPlacesTables =
    "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, guid TEXT);"
    "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,"
    " parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,"
    " dateAdded INTEGER, lastModified INTEGER, guid TEXT UNIQUE NOT NULL);"
    "CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);"
    "CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position);"
    "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid, dateAdded, lastModified)"
    " VALUES (1, 2, 0, 0, '', 'root________', 0, 0), (2, 2, 1, 0, 'menu', 'menu________', 0, 0);";

// The bytes of a database made by `sql` alone, in a file `name` of `dir`.
inline std::string SqliteBytes(const TempDir& dir, const std::string& name, const std::string& sql)
{
    const std::string file = dir / name;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    Exec(db, sql.c_str());
    sqlite3_close(db);
    return ReadFile(file);
}

// The bytes of a places database with Firefox's tables, the roots and what
// `sql` adds.
inline std::string PlacesBytes(const TempDir& dir, const std::string& name, const std::string& sql)
{
    return SqliteBytes(dir, name, std::string(kPlacesTables) + sql);
}

// moz_bookmarks as a view that gives rows without end.
inline std::string EndlessPlaces(const TempDir& dir)
{
    return SqliteBytes(dir, "endless.sqlite",
                       "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
                       "CREATE VIEW moz_bookmarks AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
                       " SELECT x AS id, 1 AS type, NULL AS fk, 2 AS parent, x AS position, 'a' AS title,"
                       " 'g' || x AS guid, 0 AS dateAdded, 0 AS lastModified FROM c;");
}

// `links` links in the bookmarks menu, all to one address.
inline std::string ManyLinksSql(int links)
{
    return "INSERT INTO moz_places VALUES (1, 'https://example.com/', 'p1');"
           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
           + std::to_string(links)
           + ") INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid, dateAdded, lastModified)"
             " SELECT x + 10, 1, 1, 2, x, 'link ' || x, 'g' || x, 0, 0 FROM c;";
}

// 2,000 links, one leaf page of the bookmark table with 10 cells fewer
// than it holds: SQLite reads past it without a word.
inline std::string DamagedLeafPlaces(const TempDir& dir)
{
    std::string bytes = PlacesBytes(dir, "leaf.sqlite", ManyLinksSql(2000));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((dir / "leaf.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat"
                                 " WHERE name = 'moz_bookmarks' AND pagetype = 'leaf' LIMIT 1 OFFSET 2",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const std::size_t page = static_cast<std::size_t>(sqlite3_column_int64(statement, 0));
    const std::size_t pageSize = static_cast<std::size_t>(sqlite3_column_int64(statement, 1));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // The cell count: bytes 3 and 4 of the page's header, big-endian.
    const std::size_t at = (page - 1) * pageSize + 3;
    const unsigned cells = static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
    EXPECT_GT(cells, 20u);
    bytes[at] = static_cast<char>((cells - 10) >> 8);
    bytes[at + 1] = static_cast<char>((cells - 10) & 0xFF);
    return bytes;
}

} // namespace testing_support
