#include "servers/SdkDatabase.h"

#include "servers/PasswordHash.h"

#include <sqlite3.h>

#include <variant>

namespace servers {

namespace {

constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  user_name TEXT PRIMARY KEY, phone TEXT NOT NULL DEFAULT '', password TEXT NOT NULL,
  real_name_verified INTEGER NOT NULL DEFAULT 0, coins INTEGER NOT NULL DEFAULT 0,
  vouchers INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL DEFAULT (strftime('%s','now')));
CREATE UNIQUE INDEX IF NOT EXISTS accounts_phone ON accounts(phone) WHERE phone <> '';
CREATE TABLE IF NOT EXISTS sessions (
  session_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_name);
CREATE TABLE IF NOT EXISTS sms_codes (
  phone TEXT PRIMARY KEY, code TEXT NOT NULL, expires_at INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS sub_accounts (
  user_name TEXT PRIMARY KEY, owner TEXT NOT NULL, game_id TEXT NOT NULL, nickname TEXT NOT NULL,
  sign TEXT NOT NULL DEFAULT '', login_time INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS sub_accounts_owner ON sub_accounts(owner, game_id);
CREATE TABLE IF NOT EXISTS roles (
  user_name TEXT NOT NULL, game_id TEXT NOT NULL, role_id TEXT NOT NULL, role_name TEXT NOT NULL,
  role_level TEXT NOT NULL, zone_id TEXT NOT NULL, zone_name TEXT NOT NULL, ext TEXT NOT NULL,
  updated_at INTEGER NOT NULL, PRIMARY KEY (user_name, game_id, role_id));
CREATE TABLE IF NOT EXISTS notices (
  id INTEGER PRIMARY KEY AUTOINCREMENT, game_id TEXT NOT NULL, content TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS orders (
  order_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, sub_user_name TEXT NOT NULL, way TEXT NOT NULL,
  game_id TEXT NOT NULL, role_id TEXT NOT NULL, server_id TEXT NOT NULL, product_name TEXT NOT NULL,
  cp_extend TEXT NOT NULL, amount INTEGER NOT NULL, status TEXT NOT NULL, created_at INTEGER NOT NULL);
)sql";

using Param = std::variant<std::string, std::int64_t>;

// One prepared statement with its parameters bound in order.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, std::initializer_list<Param> params) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
            return;
        }
        int index = 1;
        for (const Param& p : params) {
            if (const auto* text = std::get_if<std::string>(&p))
                sqlite3_bind_text(stmt_, index, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt_, index, std::get<std::int64_t>(p));
            ++index;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    bool run() { return step() == SQLITE_DONE; }
    std::string text(int column) const {
        const unsigned char* t = sqlite3_column_text(stmt_, column);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, column)) : "";
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

SdkAccount accountFrom(const Statement& s) {
    SdkAccount a;
    a.userName = s.text(0);
    a.phone = s.text(1);
    a.passwordRecord = s.text(2);
    a.realNameVerified = s.integer(3) != 0;
    a.coins = s.integer(4);
    a.vouchers = s.integer(5);
    return a;
}

constexpr const char* accountColumns = "user_name, phone, password, real_name_verified, coins, vouchers";

} // namespace

std::unique_ptr<SdkDatabase> SdkDatabase::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const std::string name = path.empty() ? ":memory:" : path;
    int rc = sqlite3_open_v2(name.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, schema, nullptr, nullptr, &message);
    }
    if (rc != SQLITE_OK) {
        if (error)
            *error = "cannot open database " + name + ": " +
                     (message ? message
                      : db    ? sqlite3_errmsg(db)
                              : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SdkDatabase>(new SdkDatabase(db));
}

SdkDatabase::~SdkDatabase() {
    sqlite3_close(db_);
}

std::string SdkDatabase::orderSigningKey() {
    std::lock_guard lock(mutex_);
    {
        Statement s(db_, "SELECT value FROM meta WHERE key = 'order_signing_key'", {});
        if (s.step() == SQLITE_ROW)
            return s.text(0);
    }
    std::string key = PasswordHash::randomHex(32).value_or("");
    Statement(db_, "INSERT OR IGNORE INTO meta(key, value) VALUES ('order_signing_key', ?)", {key}).run();
    return key;
}

bool SdkDatabase::createAccount(const SdkAccount& a) {
    std::lock_guard lock(mutex_);
    return Statement(db_,
                     "INSERT INTO accounts(user_name, phone, password, real_name_verified, coins, vouchers) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     {a.userName, a.phone, a.passwordRecord, std::int64_t(a.realNameVerified ? 1 : 0),
                      a.coins, a.vouchers})
        .run();
}

std::optional<SdkAccount> SdkDatabase::account(const std::string& userName) {
    std::lock_guard lock(mutex_);
    Statement s(db_, (std::string("SELECT ") + accountColumns + " FROM accounts WHERE user_name = ?").c_str(),
                {userName});
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return accountFrom(s);
}

std::optional<SdkAccount> SdkDatabase::accountByPhone(const std::string& phone) {
    if (phone.empty())
        return std::nullopt;
    std::lock_guard lock(mutex_);
    Statement s(db_, (std::string("SELECT ") + accountColumns + " FROM accounts WHERE phone = ?").c_str(),
                {phone});
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return accountFrom(s);
}

bool SdkDatabase::setRealNameVerified(const std::string& userName) {
    std::lock_guard lock(mutex_);
    return Statement(db_, "UPDATE accounts SET real_name_verified = 1 WHERE user_name = ?", {userName})
               .run() &&
           sqlite3_changes(db_) == 1;
}

bool SdkDatabase::setBalances(const std::string& userName, std::int64_t coins, std::int64_t vouchers) {
    std::lock_guard lock(mutex_);
    return Statement(db_, "UPDATE accounts SET coins = ?, vouchers = ? WHERE user_name = ?",
                     {coins, vouchers, userName})
               .run() &&
           sqlite3_changes(db_) == 1;
}

bool SdkDatabase::spend(const char* column, const std::string& userName, std::int64_t amount) {
    if (amount <= 0)
        return false;
    std::lock_guard lock(mutex_);
    // One statement, so two payments at once can never both take the last of a balance.
    const std::string sql = std::string("UPDATE accounts SET ") + column + " = " + column +
                            " - ? WHERE user_name = ? AND " + column + " >= ?";
    return Statement(db_, sql.c_str(), {amount, userName, amount}).run() && sqlite3_changes(db_) == 1;
}

bool SdkDatabase::spendCoins(const std::string& userName, std::int64_t amount) {
    return spend("coins", userName, amount);
}

bool SdkDatabase::spendVouchers(const std::string& userName, std::int64_t amount) {
    return spend("vouchers", userName, amount);
}

void SdkDatabase::startSession(const std::string& userName, const std::string& sessionId,
                               std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT OR REPLACE INTO sessions(session_id, user_name, expires_at) VALUES (?, ?, ?)",
              {sessionId, userName, expiresAt})
        .run();
}

bool SdkDatabase::hasLiveSession(const std::string& userName, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT 1 FROM sessions WHERE user_name = ? AND expires_at > ? LIMIT 1",
                {userName, now});
    return s.step() == SQLITE_ROW;
}

void SdkDatabase::endSessions(const std::string& userName) {
    std::lock_guard lock(mutex_);
    Statement(db_, "DELETE FROM sessions WHERE user_name = ?", {userName}).run();
}

void SdkDatabase::putSmsCode(const std::string& phone, const std::string& codeRecord,
                             std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT OR REPLACE INTO sms_codes(phone, code, expires_at, attempts) VALUES (?, ?, ?, 0)",
              {phone, codeRecord, expiresAt})
        .run();
}

SmsCheck SdkDatabase::takeSmsCode(const std::string& phone, const std::string& code, std::int64_t now,
                                  int maxAttempts) {
    std::lock_guard lock(mutex_);
    std::string record;
    std::int64_t attempts = 0;
    {
        Statement s(db_, "SELECT code, attempts FROM sms_codes WHERE phone = ? AND expires_at > ?",
                    {phone, now});
        if (s.step() != SQLITE_ROW)
            return SmsCheck::Missing;
        record = s.text(0);
        attempts = s.integer(1);
    }
    if (attempts >= maxAttempts) {
        Statement(db_, "DELETE FROM sms_codes WHERE phone = ?", {phone}).run();
        return SmsCheck::TooManyAttempts;
    }
    if (!PasswordHash::matches(code, record)) {
        Statement(db_, "UPDATE sms_codes SET attempts = attempts + 1 WHERE phone = ?", {phone}).run();
        return SmsCheck::Wrong;
    }
    Statement(db_, "DELETE FROM sms_codes WHERE phone = ?", {phone}).run();
    return SmsCheck::Accepted;
}

std::vector<SdkSubAccount> SdkDatabase::subAccounts(const std::string& userName, const std::string& gameId) {
    std::lock_guard lock(mutex_);
    Statement s(
        db_,
        "SELECT user_name, nickname, sign, login_time FROM sub_accounts WHERE owner = ? AND game_id = ? "
        "ORDER BY rowid",
        {userName, gameId});
    std::vector<SdkSubAccount> list;
    while (s.step() == SQLITE_ROW)
        list.push_back({s.text(0), s.text(1), s.text(2), s.integer(3)});
    return list;
}

bool SdkDatabase::addSubAccount(const std::string& ownerName, const std::string& gameId,
                                const SdkSubAccount& sub) {
    std::lock_guard lock(mutex_);
    return Statement(db_,
                     "INSERT INTO sub_accounts(user_name, owner, game_id, nickname, sign, login_time) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     {sub.userName, ownerName, gameId, sub.nickname, sub.sign, sub.loginTime})
        .run();
}

void SdkDatabase::touchSubAccount(const std::string& subUserName, const std::string& sign,
                                  std::int64_t loginTime) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE sub_accounts SET sign = ?, login_time = ? WHERE user_name = ?",
              {sign, loginTime, subUserName})
        .run();
}

void SdkDatabase::reportRole(const SdkRole& r, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement(db_,
              "INSERT OR REPLACE INTO roles(user_name, game_id, role_id, role_name, role_level, zone_id, "
              "zone_name, "
              "ext, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {r.userName, r.gameId, r.roleId, r.roleName, r.roleLevel, r.zoneId, r.zoneName, r.ext, now})
        .run();
}

std::optional<SdkRole> SdkDatabase::role(const std::string& userName, const std::string& gameId,
                                         const std::string& roleId) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT role_name, role_level, zone_id, zone_name, ext FROM roles "
                "WHERE user_name = ? AND game_id = ? AND role_id = ?",
                {userName, gameId, roleId});
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return SdkRole{userName, gameId, roleId, s.text(0), s.text(1), s.text(2), s.text(3), s.text(4)};
}

void SdkDatabase::publishNotice(const std::string& gameId, const std::string& content) {
    std::lock_guard lock(mutex_);
    Statement(db_, "INSERT INTO notices(game_id, content) VALUES (?, ?)", {gameId, content}).run();
}

std::optional<SdkNotice> SdkDatabase::latestNotice(const std::string& gameId) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT id, content FROM notices WHERE game_id = ? OR game_id = '' ORDER BY id DESC LIMIT 1",
                {gameId});
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return SdkNotice{s.integer(0), s.text(1)};
}

bool SdkDatabase::recordOrder(const SdkOrder& o, std::int64_t now) {
    std::lock_guard lock(mutex_);
    return Statement(
               db_,
               "INSERT INTO orders(order_id, user_name, sub_user_name, way, game_id, role_id, server_id, "
               "product_name, cp_extend, amount, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?)",
               {o.orderId, o.userName, o.subUserName, o.way, o.gameId, o.roleId, o.serverId, o.productName,
                o.cpExtend, o.amount, o.status, now})
        .run();
}

std::optional<SdkOrder> SdkDatabase::order(const std::string& orderId) {
    std::lock_guard lock(mutex_);
    Statement s(
        db_,
        "SELECT user_name, sub_user_name, way, game_id, role_id, server_id, product_name, cp_extend, amount, "
        "status FROM orders WHERE order_id = ?",
        {orderId});
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    SdkOrder o;
    o.orderId = orderId;
    o.userName = s.text(0);
    o.subUserName = s.text(1);
    o.way = s.text(2);
    o.gameId = s.text(3);
    o.roleId = s.text(4);
    o.serverId = s.text(5);
    o.productName = s.text(6);
    o.cpExtend = s.text(7);
    o.amount = s.integer(8);
    o.status = s.text(9);
    return o;
}

} // namespace servers
