/*
 * Keeps the server's accounts, sessions, SMS codes, sub-accounts, roles, notices and orders in one
 * SQLite file. open creates or upgrades the tables before handing out the object; after that, each
 * method holds the connection's lock while its statements run, so multi-step methods are not
 * interleaved with others. Values are bound as parameters, while the few column names built into
 * SQL come from literals in this code. Times are passed in by the caller as now, which keeps
 * expiry checks consistent with the service's clock. Rules such as unique names, sufficient
 * balance and single payment are enforced inside the SQL and reported as a bool.
 */
#include "servers/SdkDatabase.h"

#include "servers/PasswordHash.h"

namespace servers {

namespace {

// Runs on every open, so each statement must be harmless on a file that already has its tables. IF
// NOT EXISTS leaves an existing table as it is: a column added to a CREATE TABLE here would not
// reach older files and belongs in addedColumns. The phone index covers non-empty values only, so
// accounts without a phone do not collide.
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
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires_at);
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
CREATE INDEX IF NOT EXISTS orders_user ON orders(user_name, created_at);
)sql";

// Columns added after the first files were written; an older file gains them on open.
struct AddedColumn {
    const char* table;
    const char* column;
    // SQLite adds a NOT NULL column to an existing table only with a non-null default, which also
    // becomes the value of the rows already there.
    const char* declaration;
};
// New files get these columns from this list as well, since the schema above leaves them out. An
// entry must stay here for as long as the code reads its column.
constexpr AddedColumn addedColumns[] = {
    {"accounts", "is_cancel", "TEXT NOT NULL DEFAULT '0'"},
    {"accounts", "pay_ways", "TEXT NOT NULL DEFAULT ''"},
    {"accounts", "discount", "TEXT NOT NULL DEFAULT ''"},
    {"notices", "status", "TEXT NOT NULL DEFAULT '1'"},
    {"notices", "null_content", "INTEGER NOT NULL DEFAULT 0"},
};

bool hasColumn(SqliteDatabase& db, const std::string& table, const std::string& column) {
    SqliteStatement s(db.handle(), "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column});
    return s.next();
}

// accountFrom reads these by position, so the two must change together: moving one name here would
// silently put its value in another field.
constexpr const char* accountColumns =
    "user_name, phone, password, real_name_verified, coins, vouchers, is_cancel, pay_ways, discount";

SdkAccount accountFrom(const SqliteStatement& s) {
    SdkAccount a;
    a.userName = s.text(0);
    a.phone = s.text(1);
    a.passwordRecord = s.text(2);
    // SQLite has no boolean type; the flag is stored as 0 or 1, and any nonzero value reads as
    // true.
    a.realNameVerified = s.integer(3) != 0;
    a.coins = s.integer(4);
    a.vouchers = s.integer(5);
    a.isCancel = s.text(6);
    a.payWays = s.text(7);
    a.discount = s.text(8);
    return a;
}

// The order is shared with orderFrom, which reads amount at position 9 and created_at at position
// 11 as integers and the rest as text.
constexpr const char* orderColumns = "order_id, user_name, sub_user_name, way, game_id, role_id, server_id, "
                                     "product_name, cp_extend, amount, status, created_at";

SdkOrder orderFrom(const SqliteStatement& s) {
    SdkOrder o;
    o.orderId = s.text(0);
    o.userName = s.text(1);
    o.subUserName = s.text(2);
    o.way = s.text(3);
    o.gameId = s.text(4);
    o.roleId = s.text(5);
    o.serverId = s.text(6);
    o.productName = s.text(7);
    o.cpExtend = s.text(8);
    o.amount = s.integer(9);
    o.status = s.text(10);
    o.createdAt = s.integer(11);
    return o;
}

} // namespace

// Gives null on failure, with the reason in error. No lock is taken here because no one else has
// the object yet.
std::unique_ptr<SdkDatabase> SdkDatabase::open(const std::string& path, std::string* error) {
    auto db = SqliteDatabase::open(path, schema, error);
    if (!db)
        return nullptr;
    // SQLite's ADD COLUMN has no IF NOT EXISTS and fails on a column that is present, hence the
    // lookup first. An upgrade cut short partway is finished by the next open, which adds just the
    // columns still absent.
    for (const AddedColumn& c : addedColumns) {
        if (!hasColumn(*db, c.table, c.column) && !db->exec((std::string("ALTER TABLE ") + c.table +
                                                             " ADD COLUMN " + c.column + " " + c.declaration)
                                                                .c_str())) {
            // error may be null if the caller does not want the reason.
            if (error)
                *error = "cannot open database " + path + ": cannot add the column " + c.column;
            return nullptr;
        }
    }
    // Earlier files kept the wallet order key here; it is a setting now.
    db->exec("DELETE FROM meta WHERE key = 'order_signing_key'");
    return std::unique_ptr<SdkDatabase>(new SdkDatabase(std::move(db)));
}

// False if the user name or a non-empty phone is already taken, because the primary key or the
// phone index refuses the row. The creation time is filled in by the column's default.
bool SdkDatabase::createAccount(const SdkAccount& a) {
    auto lock = db_->lock();
    return SqliteStatement(
               db_->handle(),
               "INSERT INTO accounts(user_name, phone, password, real_name_verified, coins, vouchers, "
               "is_cancel, pay_ways, discount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {a.userName, a.phone, a.passwordRecord, std::int64_t(a.realNameVerified ? 1 : 0), a.coins,
                a.vouchers, a.isCancel, a.payWays, a.discount})
        .run();
}

std::optional<SdkAccount> SdkDatabase::accountWhere(const char* column, const std::string& value) {
    // Declared before the statement, so it is destroyed after it: the row is read and the
    // statement finished while the lock is still held. The other reading methods rely on the same
    // order.
    auto lock = db_->lock();
    // The column name cannot be bound as a parameter and goes into the text, so callers must pass
    // a fixed name and never request data; the value itself is bound.
    SqliteStatement s(db_->handle(),
                      std::string("SELECT ") + accountColumns + " FROM accounts WHERE " + column + " = ?",
                      {value});
    if (!s.next())
        return std::nullopt;
    return accountFrom(s);
}

std::optional<SdkAccount> SdkDatabase::account(const std::string& userName) {
    return accountWhere("user_name", userName);
}

std::optional<SdkAccount> SdkDatabase::accountByPhone(const std::string& phone) {
    // Accounts without a phone store an empty string, so an empty search would otherwise return
    // one of them at random.
    if (phone.empty())
        return std::nullopt;
    return accountWhere("phone", phone);
}

bool SdkDatabase::setPasswordRecord(const std::string& userName, const std::string& passwordRecord) {
    auto lock = db_->lock();
    // An UPDATE that matches no row still runs successfully, so the change count is what tells an
    // unknown user from a stored change. It must be read under the same lock, before another
    // statement resets it. The setters below work the same way.
    return SqliteStatement(db_->handle(), "UPDATE accounts SET password = ? WHERE user_name = ?",
                           {passwordRecord, userName})
               .run() &&
           db_->changes() == 1;
}

bool SdkDatabase::setRealNameVerified(const std::string& userName, bool verified) {
    auto lock = db_->lock();
    return SqliteStatement(db_->handle(), "UPDATE accounts SET real_name_verified = ? WHERE user_name = ?",
                           {std::int64_t(verified ? 1 : 0), userName})
               .run() &&
           db_->changes() == 1;
}

// The value is stored as text just as given; signIn later sends it to the client unchanged.
bool SdkDatabase::setIsCancel(const std::string& userName, const std::string& isCancel) {
    auto lock = db_->lock();
    return SqliteStatement(db_->handle(), "UPDATE accounts SET is_cancel = ? WHERE user_name = ?",
                           {isCancel, userName})
               .run() &&
           db_->changes() == 1;
}

// Sets both balances to the given amounts and ignores what was there, unlike spend, which
// subtracts from the current value.
bool SdkDatabase::setBalances(const std::string& userName, std::int64_t coins, std::int64_t vouchers) {
    auto lock = db_->lock();
    return SqliteStatement(db_->handle(), "UPDATE accounts SET coins = ?, vouchers = ? WHERE user_name = ?",
                           {coins, vouchers, userName})
               .run() &&
           db_->changes() == 1;
}

// Both texts are replaced together, so passing an empty discount clears an earlier one.
bool SdkDatabase::setPayWays(const std::string& userName, const std::string& wayCodes,
                             const std::string& discount) {
    auto lock = db_->lock();
    return SqliteStatement(db_->handle(),
                           "UPDATE accounts SET pay_ways = ?, discount = ? WHERE user_name = ?",
                           {wayCodes, discount, userName})
               .run() &&
           db_->changes() == 1;
}

bool SdkDatabase::spend(const char* column, const std::string& userName, std::int64_t amount) {
    // A negative amount would pass the balance condition and add to the balance; zero would count
    // as a payment of nothing.
    if (amount <= 0)
        return false;
    auto lock = db_->lock();
    // One statement, so two payments at once can never both take the last of a balance. The
    // column name is one of two literals.
    const std::string sql = std::string("UPDATE accounts SET ") + column + " = " + column +
                            " - ? WHERE user_name = ? AND " + column + " >= ?";
    // The amount is bound twice, once to subtract and once to compare. With a balance of 50,
    // spending 50 leaves 0 and returns true; spending 60 matches no row, changes nothing and
    // returns false. An unknown user also gives false.
    return SqliteStatement(db_->handle(), sql, {amount, userName, amount}).run() && db_->changes() == 1;
}

bool SdkDatabase::spendCoins(const std::string& userName, std::int64_t amount) {
    return spend("coins", userName, amount);
}

bool SdkDatabase::spendVouchers(const std::string& userName, std::int64_t amount) {
    return spend("vouchers", userName, amount);
}

void SdkDatabase::startSession(const std::string& userName, const std::string& sessionId,
                               std::int64_t expiresAt, std::int64_t now) {
    auto lock = db_->lock();
    // Expired sessions are swept whenever someone signs in, so the table does not grow without
    // end. The user's other live sessions stay, which allows several at once.
    SqliteStatement(db_->handle(), "DELETE FROM sessions WHERE expires_at <= ?", {now}).run();
    SqliteStatement(db_->handle(),
                    "INSERT OR REPLACE INTO sessions(session_id, user_name, expires_at) VALUES (?, ?, ?)",
                    {sessionId, userName, expiresAt})
        .run();
}

bool SdkDatabase::hasLiveSession(const std::string& userName, std::int64_t now) {
    auto lock = db_->lock();
    // A session is over at the very second it expires: this test is "greater than now", the exact
    // opposite of the sweep in startSession. Any one live session of the user is enough.
    SqliteStatement s(db_->handle(), "SELECT 1 FROM sessions WHERE user_name = ? AND expires_at > ? LIMIT 1",
                      {userName, now});
    return s.next();
}

// Stricter than hasLiveSession: the id must exist, belong to this user and not have expired.
bool SdkDatabase::isLiveSession(const std::string& userName, const std::string& sessionId, std::int64_t now) {
    auto lock = db_->lock();
    SqliteStatement s(db_->handle(),
                      "SELECT 1 FROM sessions WHERE session_id = ? AND user_name = ? AND expires_at > ?",
                      {sessionId, userName, now});
    return s.next();
}

void SdkDatabase::endSessions(const std::string& userName) {
    auto lock = db_->lock();
    SqliteStatement(db_->handle(), "DELETE FROM sessions WHERE user_name = ?", {userName}).run();
}

std::int64_t SdkDatabase::sessionCount() {
    auto lock = db_->lock();
    // Counts rows, including sessions that have expired but have not yet been swept by a sign-in.
    SqliteStatement s(db_->handle(), "SELECT COUNT(*) FROM sessions");
    return s.next() ? s.integer(0) : 0;
}

void SdkDatabase::putSmsCode(const std::string& phone, const std::string& codeRecord, std::int64_t expiresAt,
                             std::int64_t now) {
    auto lock = db_->lock();
    SqliteStatement(db_->handle(), "DELETE FROM sms_codes WHERE expires_at <= ?", {now}).run();
    // The phone is the primary key, so a new code takes the place of the old one and its attempts
    // return to 0.
    SqliteStatement(db_->handle(),
                    "INSERT OR REPLACE INTO sms_codes(phone, code, expires_at, attempts) VALUES (?, ?, ?, 0)",
                    {phone, codeRecord, expiresAt})
        .run();
}

SmsCheck SdkDatabase::takeSmsCode(const std::string& phone, const std::string& code, std::int64_t now,
                                  int maxAttempts) {
    // Held from the lookup to the final delete, so two requests with the same right code cannot
    // both be accepted.
    auto lock = db_->lock();
    std::string record;
    std::int64_t attempts = 0;
    {
        // The inner block ends this statement before the same table is written below, so no open
        // read remains on the row being changed or deleted.
        SqliteStatement s(db_->handle(),
                          "SELECT code, attempts FROM sms_codes WHERE phone = ? AND expires_at > ?",
                          {phone, now});
        if (!s.next())
            return SmsCheck::Missing;
        record = s.text(0);
        attempts = s.integer(1);
    }
    // Tested before the code is compared, so the right code no longer helps once the limit is
    // reached. With a limit of 3, three wrong tries each return Wrong, the fourth call returns
    // TooManyAttempts and deletes the row, and a fifth finds it Missing.
    if (attempts >= maxAttempts) {
        SqliteStatement(db_->handle(), "DELETE FROM sms_codes WHERE phone = ?", {phone}).run();
        return SmsCheck::TooManyAttempts;
    }
    if (!PasswordHash::matches(code, record)) {
        // The count is kept in the database, so restarting the server does not give back used
        // attempts.
        SqliteStatement(db_->handle(), "UPDATE sms_codes SET attempts = attempts + 1 WHERE phone = ?",
                        {phone})
            .run();
        return SmsCheck::Wrong;
    }
    // A code works once: the row goes before the caller creates the account.
    SqliteStatement(db_->handle(), "DELETE FROM sms_codes WHERE phone = ?", {phone}).run();
    return SmsCheck::Accepted;
}

std::vector<SdkSubAccount> SdkDatabase::subAccounts(const std::string& userName, const std::string& gameId) {
    auto lock = db_->lock();
    // Sorting by rowid lists sub-accounts in the order they were added, so the first one made for
    // a game stays at the top.
    SqliteStatement s(
        db_->handle(),
        "SELECT user_name, nickname, sign, login_time FROM sub_accounts WHERE owner = ? AND game_id = ? "
        "ORDER BY rowid",
        {userName, gameId});
    std::vector<SdkSubAccount> list;
    while (s.next())
        list.push_back({s.text(0), s.text(1), s.text(2), s.integer(3)});
    return list;
}

bool SdkDatabase::addSubAccount(const std::string& ownerName, const std::string& gameId,
                                const SdkSubAccount& sub) {
    auto lock = db_->lock();
    // The user name is the primary key of the whole table, so this is false if the name exists
    // under any owner or game. The service's search for a free number depends on that answer.
    return SqliteStatement(db_->handle(),
                           "INSERT INTO sub_accounts(user_name, owner, game_id, nickname, sign, login_time) "
                           "VALUES (?, ?, ?, ?, ?, ?)",
                           {sub.userName, ownerName, gameId, sub.nickname, sub.sign, sub.loginTime})
        .run();
}

void SdkDatabase::touchSubAccount(const std::string& subUserName, const std::string& sign,
                                  std::int64_t loginTime) {
    auto lock = db_->lock();
    // The sign and the login time change together; an unknown name matches no row and passes
    // silently.
    SqliteStatement(db_->handle(), "UPDATE sub_accounts SET sign = ?, login_time = ? WHERE user_name = ?",
                    {sign, loginTime, subUserName})
        .run();
}

void SdkDatabase::reportRole(const SdkRole& r, std::int64_t now) {
    auto lock = db_->lock();
    // The key is user, game and role, so a later report of the same role, for example after a
    // level gain, replaces the whole row, and fields sent empty overwrite earlier values.
    SqliteStatement(
        db_->handle(),
        "INSERT OR REPLACE INTO roles(user_name, game_id, role_id, role_name, role_level, zone_id, "
        "zone_name, ext, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {r.userName, r.gameId, r.roleId, r.roleName, r.roleLevel, r.zoneId, r.zoneName, r.ext, now})
        .run();
}

std::optional<SdkRole> SdkDatabase::role(const std::string& userName, const std::string& gameId,
                                         const std::string& roleId) {
    auto lock = db_->lock();
    SqliteStatement s(db_->handle(),
                      "SELECT role_name, role_level, zone_id, zone_name, ext FROM roles "
                      "WHERE user_name = ? AND game_id = ? AND role_id = ?",
                      {userName, gameId, roleId});
    if (!s.next())
        return std::nullopt;
    // The key fields are copied from the arguments, since the query matched them exactly, and only
    // the remaining five are read from the row.
    return SdkRole{userName, gameId, roleId, s.text(0), s.text(1), s.text(2), s.text(3), s.text(4)};
}

std::int64_t SdkDatabase::publishNotice(const std::string& gameId, const std::optional<std::string>& content,
                                        const std::string& status) {
    auto lock = db_->lock();
    // The content column is NOT NULL, so absent content is stored as an empty string with
    // null_content set to 1. This keeps it apart from a notice whose text really is empty.
    SqliteStatement(db_->handle(),
                    "INSERT INTO notices(game_id, content, status, null_content) VALUES (?, ?, ?, ?)",
                    {gameId, content.value_or(""), status, std::int64_t(content ? 0 : 1)})
        .run();
    // SQLite keeps this number per connection, so it must be read before the lock is released, or
    // another insert could change it.
    SqliteStatement s(db_->handle(), "SELECT last_insert_rowid()");
    return s.next() ? s.integer(0) : 0;
}

std::optional<SdkNotice> SdkDatabase::latestNotice(const std::string& gameId) {
    auto lock = db_->lock();
    // A notice with an empty game id is meant for every game. The highest id wins whatever its
    // kind: if notice 5 is for game "12" and notice 6 for all games, game "12" gets 6.
    SqliteStatement s(
        db_->handle(),
        "SELECT id, content, status, null_content FROM notices WHERE game_id = ? OR game_id = '' "
        "ORDER BY id DESC LIMIT 1",
        {gameId});
    if (!s.next())
        return std::nullopt;
    SdkNotice notice;
    notice.id = s.integer(0);
    // content stays empty when the flag is set, which undoes the encoding done in publishNotice.
    if (s.integer(3) == 0)
        notice.content = s.text(1);
    notice.status = s.text(2);
    return notice;
}

bool SdkDatabase::recordOrder(const SdkOrder& o, std::int64_t now) {
    auto lock = db_->lock();
    // The creation time comes from now; the createdAt field of the order passed in is not used. A
    // repeated order id is refused by the primary key and gives false, leaving the first order
    // untouched.
    return SqliteStatement(
               db_->handle(),
               "INSERT INTO orders(order_id, user_name, sub_user_name, way, game_id, role_id, server_id, "
               "product_name, cp_extend, amount, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?)",
               {o.orderId, o.userName, o.subUserName, o.way, o.gameId, o.roleId, o.serverId, o.productName,
                o.cpExtend, o.amount, o.status, now})
        .run();
}

std::optional<SdkOrder> SdkDatabase::order(const std::string& orderId) {
    auto lock = db_->lock();
    // Looks the order up by its id alone, so a caller that serves one user must compare the
    // order's userName itself.
    SqliteStatement s(db_->handle(),
                      std::string("SELECT ") + orderColumns + " FROM orders WHERE order_id = ?", {orderId});
    if (!s.next())
        return std::nullopt;
    return orderFrom(s);
}

bool SdkDatabase::markOrderPaid(const std::string& orderId) {
    auto lock = db_->lock();
    // The status condition makes this a one-time step: the first call turns "created" into "paid"
    // and returns true, while a repeat, an unknown id or an order in another status returns false.
    // A caller can thus act on a payment exactly when it gets true.
    return SqliteStatement(db_->handle(),
                           "UPDATE orders SET status = 'paid' WHERE order_id = ? AND status = 'created'",
                           {orderId})
               .run() &&
           db_->changes() == 1;
}

std::vector<SdkOrder> SdkDatabase::orders(const std::string& userName, const std::string& status,
                                          std::int64_t offset, std::int64_t limit) {
    auto lock = db_->lock();
    // status is bound twice, once for the test that an empty status means all orders and once for
    // the comparison. Orders made in the same second are sorted by rowid, which keeps pages from
    // repeating or skipping entries: with limit 20, offset 0 gives the newest 20 and offset 20 the
    // next.
    SqliteStatement s(db_->handle(),
                      std::string("SELECT ") + orderColumns +
                          " FROM orders WHERE user_name = ? AND (? = '' OR status = ?) "
                          "ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?",
                      {userName, status, status, limit, offset});
    std::vector<SdkOrder> list;
    // An offset past the last order gives an empty list, which a caller can take as the end of the
    // pages.
    while (s.next())
        list.push_back(orderFrom(s));
    return list;
}

} // namespace servers
