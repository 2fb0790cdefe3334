// Statements run on a test's own connection to a places database, as a
// running Firefox writes to it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {

// Runs `sql` on `db`; a failure fails the test, with SQLite's words.
inline void Exec(sqlite3* db, const char* sql)
{
    char* said = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &said), SQLITE_OK) << sql << ": " << (said ? said : "");
    sqlite3_free(said);
}

} // namespace testing_support
