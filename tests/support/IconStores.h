// Icon stores as the browsers lay them out (Firefox's favicons.sqlite,
// Chromium's Favicons), made with their tables and columns, and small PNG
// images to put in them.
#pragma once

#include "support/Sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// 1 x 1 PNG images, red and green.
inline const std::string kRedPng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
    "\x00\x00\x90\x77\x53\xDE\x00\x00\x00\x0C\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\xC0\x00\x00\x03\x01\x01\x00\xC9"
    "\xFE\x92\xEF\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    69);
inline const std::string kGreenPng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
    "\x00\x00\x90\x77\x53\xDE\x00\x00\x00\x0C\x49\x44\x41\x54\x78\x9C\x63\x60\x68\x60\x00\x00\x01\x04\x00\x81\x70"
    "\xF6\xC7\xA5\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    69);

// One icon of a store: the page it belongs to (empty for a Firefox root
// icon, which belongs to its site), its own address, width and bytes.
struct StoredIcon {
    std::string page;
    std::string iconUrl;
    int width;
    std::string bytes;
};

// Runs `sql` with its parameters bound in order: texts, then integers,
// then one blob.
inline void Step(sqlite3* db, const char* sql, const std::vector<std::string>& texts,
                 const std::vector<sqlite3_int64>& numbers = {}, const std::string* blob = nullptr)
{
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db);
    int at = 1;
    for (const std::string& text : texts)
        sqlite3_bind_text(statement, at++, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    for (const sqlite3_int64 number : numbers)
        sqlite3_bind_int64(statement, at++, number);
    if (blob)
        sqlite3_bind_blob(statement, at++, blob->data(), static_cast<int>(blob->size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sql << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
}

// Opens `path` (made when missing) with `schema` run on it; the caller
// closes it (sqlite3_close).
inline sqlite3* OpenStore(const std::string& path, const char* schema)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, schema);
    return db;
}

// Firefox's favicons.sqlite, with the tables Firefox has kept since
// version 55.
inline sqlite3* OpenFirefoxIconStore(const std::string& path)
{
    return OpenStore(path,
                     "CREATE TABLE IF NOT EXISTS moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL,"
                     " fixed_icon_url_hash INTEGER NOT NULL, width INTEGER NOT NULL DEFAULT 0,"
                     " root INTEGER NOT NULL DEFAULT 0, color INTEGER, expire_ms INTEGER NOT NULL DEFAULT 0,"
                     " flags INTEGER NOT NULL DEFAULT 0, data BLOB);"
                     "CREATE TABLE IF NOT EXISTS moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT NOT NULL,"
                     " page_url_hash INTEGER NOT NULL);"
                     "CREATE TABLE IF NOT EXISTS moz_icons_to_pages (page_id INTEGER NOT NULL, icon_id INTEGER NOT NULL,"
                     " expire_ms INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (page_id, icon_id)) WITHOUT ROWID;");
}

// Adds an icon to a Firefox store: a root icon when it has no page.
inline void AddFirefoxIcon(sqlite3* db, const StoredIcon& icon)
{
    Step(db, "INSERT INTO moz_icons (icon_url, fixed_icon_url_hash, root, width, data) VALUES (?, 0, ?, ?, ?)",
         {icon.iconUrl}, {icon.page.empty() ? 1 : 0, icon.width}, &icon.bytes);
    if (icon.page.empty())
        return;
    const sqlite3_int64 iconId = sqlite3_last_insert_rowid(db);
    Step(db, "INSERT INTO moz_pages_w_icons (page_url, page_url_hash) SELECT ?, 0"
             " WHERE NOT EXISTS (SELECT 1 FROM moz_pages_w_icons WHERE page_url = ?1)",
         {icon.page});
    Step(db, "INSERT INTO moz_icons_to_pages (page_id, icon_id) SELECT id, ?2 FROM moz_pages_w_icons WHERE page_url = ?1",
         {icon.page}, {iconId});
}

// Chromium's Favicons database: favicons, their bitmaps, and the pages
// that use them.
inline sqlite3* OpenChromiumIconStore(const std::string& path)
{
    return OpenStore(path,
                     "CREATE TABLE IF NOT EXISTS meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);"
                     "CREATE TABLE IF NOT EXISTS icon_mapping (id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT NULL,"
                     " icon_id INTEGER);"
                     "CREATE TABLE IF NOT EXISTS favicons (id INTEGER PRIMARY KEY, url LONGVARCHAR NOT NULL,"
                     " icon_type INTEGER DEFAULT 1);"
                     "CREATE TABLE IF NOT EXISTS favicon_bitmaps (id INTEGER PRIMARY KEY, icon_id INTEGER NOT NULL,"
                     " last_updated INTEGER DEFAULT 0, image_data BLOB, width INTEGER DEFAULT 0,"
                     " height INTEGER DEFAULT 0, last_requested INTEGER DEFAULT 0);");
}

inline void AddChromiumIcon(sqlite3* db, const StoredIcon& icon)
{
    Step(db, "INSERT INTO favicons (url) VALUES (?)", {icon.iconUrl});
    const sqlite3_int64 iconId = sqlite3_last_insert_rowid(db);
    Step(db, "INSERT INTO favicon_bitmaps (icon_id, width, height, image_data) VALUES (?, ?, ?, ?)", {},
         {iconId, icon.width, icon.width}, &icon.bytes);
    Step(db, "INSERT INTO icon_mapping (page_url, icon_id) VALUES (?, ?)", {icon.page}, {iconId});
}

} // namespace testing_support
