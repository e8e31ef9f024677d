#include "servers/base/SqliteDatabase.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace servers {

namespace {

// Creates the file 0600 before SQLite opens it (its journal files take the file's mode), and
// narrows an existing file: it holds password hashes and session ids.
bool prepareFile(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = "cannot open database " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    // For example 0644 has group and other bits set and becomes 0600; the owner's bits stay as
    // they were.
    if (::fstat(fd, &status) == 0 && (status.st_mode & 077) != 0)
        ::fchmod(fd, status.st_mode & 0700);
    ::close(fd);
    // Side files left by an earlier run keep their own modes. Those that do not exist make chmod
    // fail, which is ignored.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        ::chmod((path + suffix).c_str(), 0600);
    return true;
}

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, const std::string& schema,
                                                     std::string* error) {
    if (!path.empty() && !prepareFile(path, error))
        return nullptr;
    sqlite3* db = nullptr;
    const std::string name = path.empty() ? ":memory:" : path;
    int rc = sqlite3_open_v2(name.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        // SQLite keeps foreign_keys per connection, so it has to be switched on at every open.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, &message);
        // Runs on existing databases too, so the schema must tolerate tables that are already
        // there.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &message);
    }
    if (rc != SQLITE_OK) {
        // The text is copied before the free and close below, which invalidate both possible
        // sources.
        if (error)
            *error = "cannot open database " + name + ": " +
                     (message ? message
                      : db    ? sqlite3_errmsg(db)
                              : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(db_);
}

bool SqliteDatabase::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace servers
