/*
 * Keeps accounts, roles and orders in one SQLite database and hands out their ids as text. Each
 * method that reads or writes rows holds the database lock until it returns, so other users of the
 * lock cannot come between a write and the query that reads its id back. Repeated sign-ins and
 * role reports update the row they already have, whereas an order number already used in a game
 * leaves the first order untouched.
 */
#include "servers/agg/AggDatabase.h"

#include "servers/base/SqliteStatement.h"

#include <ctime>

namespace servers {

namespace {

// Passed on at every open; IF NOT EXISTS leaves existing tables as they are, so a column changed
// here does not reach a database file that already has the table. The ON CONFLICT clauses below
// name the same columns as these UNIQUE constraints and must change with them, or SQLite rejects
// the statements.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  super_user_id INTEGER PRIMARY KEY AUTOINCREMENT, game_id TEXT NOT NULL, uid TEXT NOT NULL,
  login_time TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL, UNIQUE (game_id, uid));
CREATE TABLE IF NOT EXISTS roles (
  id INTEGER PRIMARY KEY AUTOINCREMENT, super_user_id TEXT NOT NULL, game_id TEXT NOT NULL,
  service_id TEXT NOT NULL, service_name TEXT NOT NULL, game_role_id TEXT NOT NULL,
  role_name TEXT NOT NULL, role_level TEXT NOT NULL, updated_at INTEGER NOT NULL,
  UNIQUE (super_user_id, game_id, service_id, game_role_id));
CREATE TABLE IF NOT EXISTS orders (
  id INTEGER PRIMARY KEY AUTOINCREMENT, super_user_id TEXT NOT NULL, game_id TEXT NOT NULL,
  game_order_sn TEXT NOT NULL, good_id TEXT NOT NULL, good_name TEXT NOT NULL, money TEXT NOT NULL,
  service_id TEXT NOT NULL, role_id TEXT NOT NULL, package TEXT NOT NULL, remark TEXT NOT NULL,
  created_at INTEGER NOT NULL, UNIQUE (game_id, game_order_sn));
)sql";

// Added to the row id to form the role id given out: row 1 becomes "100001".
constexpr std::int64_t kRoleIdBase = 100000;

std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Pads the row to eight digits, so 42 gives "AGG00000042"; longer numbers are kept whole. order()
// reads this form back.
std::string orderIdOf(std::int64_t row) {
    std::string digits = std::to_string(row);
    if (digits.size() < 8)
        digits.insert(0, 8 - digits.size(), '0');
    return "AGG" + digits;
}

} // namespace

std::unique_ptr<AggDatabase> AggDatabase::open(const std::string& path, std::string* error) {
    auto db = SqliteDatabase::open(path, schema, error);
    if (!db)
        return nullptr;
    return std::unique_ptr<AggDatabase>(new AggDatabase(std::move(db)));
}

// The first sign-in of a uid in a game creates the account, and later ones change only its login
// time, so the id stays the same. The same uid in another game is a separate account with its own
// id.
std::optional<std::string> AggDatabase::signIn(const std::string& gameId, const std::string& uid,
                                               const std::string& loginTime) {
    auto lock = db_->lock();
    if (!SqliteStatement(db_->handle(),
                         "INSERT INTO accounts (game_id, uid, login_time, created_at) VALUES (?, ?, ?, ?) "
                         "ON CONFLICT (game_id, uid) DO UPDATE SET login_time = excluded.login_time",
                         {gameId, uid, loginTime, now()})
             .run())
        return std::nullopt;
    // The id is queried because the statement above may have updated an existing row instead of
    // inserting one.
    SqliteStatement s(db_->handle(), "SELECT super_user_id FROM accounts WHERE game_id = ? AND uid = ?",
                      {gameId, uid});
    if (!s.next())
        return std::nullopt;
    return std::to_string(s.integer(0));
}

bool AggDatabase::hasAccount(const std::string& superUserId, const std::string& gameId) {
    auto lock = db_->lock();
    // Compared as text, so "09" or "9 " name no account.
    SqliteStatement s(db_->handle(),
                      "SELECT 1 FROM accounts WHERE CAST(super_user_id AS TEXT) = ? AND game_id = ?",
                      {superUserId, gameId});
    return s.next();
}

// A role is identified by account, game, service and game role id. Reporting it again refreshes
// the names, the level and the time in place, so the returned id does not change.
std::optional<std::string> AggDatabase::reportRole(const AggRole& r) {
    auto lock = db_->lock();
    if (!SqliteStatement(db_->handle(),
                         "INSERT INTO roles (super_user_id, game_id, service_id, service_name, game_role_id, "
                         "role_name, role_level, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                         "ON CONFLICT (super_user_id, game_id, service_id, game_role_id) DO UPDATE SET "
                         "service_name = excluded.service_name, role_name = excluded.role_name, "
                         "role_level = excluded.role_level, updated_at = excluded.updated_at",
                         {r.superUserId, r.gameId, r.serviceId, r.serviceName, r.gameRoleId, r.roleName,
                          r.roleLevel, now()})
             .run())
        return std::nullopt;
    SqliteStatement s(db_->handle(),
                      "SELECT id FROM roles WHERE super_user_id = ? AND game_id = ? AND service_id = ? AND "
                      "game_role_id = ?",
                      {r.superUserId, r.gameId, r.serviceId, r.gameRoleId});
    if (!s.next())
        return std::nullopt;
    return std::to_string(kRoleIdBase + s.integer(0));
}

// The order id is written only when the result is Added, and the pointer must not be null in that
// case.
AggDatabase::AddResult AggDatabase::addOrder(const AggOrder& o, std::string* orderId) {
    auto lock = db_->lock();
    // A taken order number fails the UNIQUE constraint: nothing is written.
    SqliteStatement insert(
        db_->handle(),
        "INSERT INTO orders (super_user_id, game_id, game_order_sn, good_id, good_name, money, "
        "service_id, role_id, package, remark, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (game_id, game_order_sn) DO NOTHING",
        {o.superUserId, o.gameId, o.gameOrderSn, o.goodId, o.goodName, o.money, o.serviceId, o.roleId,
         o.package, o.remark, now()});
    if (!insert.run())
        return AddResult::Failed;
    // With DO NOTHING, a taken number still counts as a successful run but changes no row, so the
    // change count is what tells Taken from Added. It has to be read before another statement
    // writes, which the lock held here ensures.
    if (db_->changes() != 1)
        return AddResult::Taken;
    SqliteStatement s(db_->handle(), "SELECT id FROM orders WHERE game_id = ? AND game_order_sn = ?",
                      {o.gameId, o.gameOrderSn});
    if (!s.next())
        return AddResult::Failed;
    *orderId = orderIdOf(s.integer(0));
    return AddResult::Added;
}

// Turns an id made by orderIdOf back into its row number. Leading zeros carry no weight, so
// "AGG42" and "AGG00000042" name the same row.
std::optional<AggOrder> AggDatabase::order(const std::string& orderId) {
    // A bare "AGG" is refused too, as it has no digits.
    if (orderId.size() <= 3 || orderId.compare(0, 3, "AGG") != 0)
        return std::nullopt;
    std::int64_t row = 0;
    for (std::size_t i = 3; i < orderId.size(); ++i) {
        // The bound is tested before each multiplication, so the row never passes about 10^12 and
        // cannot overflow, however many digits are given.
        if (orderId[i] < '0' || orderId[i] > '9' || row > 100000000000LL)
            return std::nullopt;
        row = row * 10 + (orderId[i] - '0');
    }
    auto lock = db_->lock();
    SqliteStatement s(db_->handle(),
                      "SELECT super_user_id, game_id, game_order_sn, good_id, good_name, money, service_id, "
                      "role_id, package, remark FROM orders WHERE id = ?",
                      {row});
    if (!s.next())
        return std::nullopt;
    // Columns are taken by position, so the SELECT list and this list have to change together.
    return AggOrder{s.text(0), s.text(1), s.text(2), s.text(3), s.text(4),
                    s.text(5), s.text(6), s.text(7), s.text(8), s.text(9)};
}

} // namespace servers
