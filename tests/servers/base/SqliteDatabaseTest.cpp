// The SQLite helper of the server base: files only their owner can read, statements whose
// parameters never become SQL.

#include "servers/base/SqliteDatabase.h"

#include "platform/testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using servers::SqliteDatabase;
using servers::SqliteStatement;

namespace {

// Opens databases and checks the permission bits on disk, the values read back and the refusals.
// Statements run on db->handle() while the lock from db->lock() is held. This helper masks off the
// file type, so 0100600 gives 0600, and a missing file gives 0 because the struct starts zeroed.
unsigned modeOf(const std::string& path) {
    struct stat s {};
    ::stat(path.c_str(), &s);
    return s.st_mode & 0777;
}

constexpr const char* schema = "CREATE TABLE IF NOT EXISTS t (name TEXT PRIMARY KEY, n INTEGER NOT NULL);";

} // namespace

TEST(SqliteDatabase, NewAndOldFilesAreTheOwnersAlone) {
    platform::testkit::TempFolder folder("sqlite");
    const std::string path = folder.path() + "/new.sqlite";
    auto db = SqliteDatabase::open(path, schema);
    ASSERT_TRUE(db);
    {
        // The insert makes SQLite create the -wal file checked below. The database stays open for
        // that check, since closing the last connection normally removes the file.
        auto lock = db->lock();
        ASSERT_TRUE(
            SqliteStatement(db->handle(), "INSERT INTO t VALUES (?, ?)", {std::string("a"), std::int64_t(1)})
                .run());
    }
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(path + "-wal"), 0600u) << "the journal takes the file's mode";

    const std::string old = folder.path() + "/old.sqlite";
    // SQLite takes an empty file as a new database, so only the mode needs correcting here.
    std::ofstream(old).close();
    ::chmod(old.c_str(), 0644);
    ASSERT_TRUE(SqliteDatabase::open(old, schema));
    EXPECT_EQ(modeOf(old), 0600u) << "an existing file is narrowed";
}

TEST(SqliteDatabase, ParametersStayValuesAndBadFilesAreRefused) {
    platform::testkit::TempFolder folder("sqlite");
    auto db = SqliteDatabase::open("", schema);
    ASSERT_TRUE(db);
    // Pasted into the SQL text, this would end the literal and drop the table. Reading the row
    // back shows that the table survived and the name is unchanged.
    const std::string name = "x'); DROP TABLE t; --";
    auto lock = db->lock();
    ASSERT_TRUE(SqliteStatement(db->handle(), "INSERT INTO t VALUES (?, ?)", {name, std::int64_t(7)}).run());
    SqliteStatement read(db->handle(), "SELECT name, n FROM t WHERE name = ?", {name});
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.text(0), name);
    EXPECT_EQ(read.integer(1), 7);
    EXPECT_FALSE(SqliteStatement(db->handle(), "NOT SQL").run());

    const std::string junk = folder.path() + "/junk.sqlite";
    // These bytes lack the SQLite file header, so the file cannot be read as a database.
    std::ofstream(junk) << std::string(4096, 'j');
    std::string error;
    EXPECT_FALSE(SqliteDatabase::open(junk, schema, &error));
    EXPECT_NE(error.find("cannot open database"), std::string::npos);
    EXPECT_FALSE(SqliteDatabase::open(folder.path() + "/no/such/dir/db.sqlite", schema, &error));
}
