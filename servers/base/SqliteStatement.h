#pragma once
// One prepared SQLite statement with its parameters bound in order (texts and integers). Outside
// input only ever reaches SQL through these parameters.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace servers {

using SqlParam = std::variant<std::string, std::int64_t>;

class SqliteStatement {
public:
    // A statement that failed to prepare steps to an error and reads nothing.
    SqliteStatement(sqlite3* db, const char* sql, std::initializer_list<SqlParam> params = {});
    SqliteStatement(sqlite3* db, const std::string& sql, std::initializer_list<SqlParam> params = {})
        : SqliteStatement(db, sql.c_str(), params) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // True while a row is there to read.
    bool next();
    // Runs a statement that returns no rows; true when it completed.
    bool run();
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace servers
