#pragma once
// One SQLite connection for a stand-in server: opened (and created) with a schema, the file made
// readable by its owner only (0600; an existing file is narrowed to that), WAL journal, a 5 s
// busy time-out. One lock serialises the server's handler threads: hold `lock()` around a
// statement or a group of statements.

#include "servers/base/SqliteStatement.h"

#include <memory>
#include <mutex>
#include <string>

namespace servers {

class SqliteDatabase {
public:
    // "" keeps everything in memory. Nothing when the file cannot be opened, is not a database or
    // the schema cannot be applied; `error` then says why.
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, const std::string& schema,
                                                std::string* error = nullptr);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }
    sqlite3* handle() { return db_; }
    // Rows changed by the last statement.
    int changes() const;
    // Runs statements without parameters (schema, transactions); true when all ran.
    bool exec(const char* sql);

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}

    std::mutex mutex_;
    sqlite3* db_;
};

} // namespace servers
