/*
 * Prepares one SQL statement, binds its parameters by position, steps through it and finalises it
 * on destruction. A failed preparation leaves a null statement, for which next() and run() return
 * false. Columns are read after a next() that returned true.
 */
#include "servers/base/SqliteStatement.h"

#include <sqlite3.h>

namespace servers {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, std::initializer_list<SqlParam> params) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return;
    }
    // Parameters count from 1, while the columns read later count from 0.
    int index = 1;
    for (const SqlParam& p : params) {
        // SQLITE_TRANSIENT makes SQLite copy the text, since the parameter list is gone before the
        // first step.
        if (const auto* text = std::get_if<std::string>(&p))
            sqlite3_bind_text(stmt_, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(stmt_, index, std::get<std::int64_t>(p));
        ++index;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

bool SqliteStatement::next() {
    // False means the end of the rows or an error alike.
    return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW;
}

bool SqliteStatement::run() {
    return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE;
}

std::string SqliteStatement::text(int column) const {
    // A NULL column reads as an empty string; isNull() tells the two apart.
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

} // namespace servers
