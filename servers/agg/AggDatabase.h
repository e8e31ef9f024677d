#pragma once
// What the stand-in aggregation server keeps, on SQLite (servers::SqliteDatabase: file 0600, one
// lock, every statement prepared with bound parameters):
//
//   accounts   one per (game id, SDK user name): the issued super_user_id, the last login time
//   roles      one per (account, zone, the game's role id): the issued role id, name, level
//   orders     one per (game id, the game's order number): the issued order id and its fields
//
// Ids are decimal texts; role ids start at 100001, order ids are "AGG" and eight digits. Every
// method takes the database's lock itself and is safe from any handler thread.

#include "servers/base/SqliteDatabase.h"

#include <memory>
#include <optional>
#include <string>

namespace servers {

struct AggRole {
    std::string superUserId;
    std::string gameId;
    std::string serviceId;
    std::string serviceName;
    std::string gameRoleId;
    std::string roleName;
    std::string roleLevel;
};

struct AggOrder {
    std::string superUserId;
    std::string gameId;
    std::string gameOrderSn;
    std::string goodId;
    std::string goodName;
    std::string money;
    std::string serviceId;
    std::string roleId;
    std::string package;
    std::string remark;
};

class AggDatabase {
public:
    // "" keeps everything in memory. Nothing (with the reason) when the file cannot be opened.
    static std::unique_ptr<AggDatabase> open(const std::string& path, std::string* error = nullptr);

    // The account of this user name for this game, made on first sign-in; the login time is kept.
    // Nothing when the database fails.
    std::optional<std::string> signIn(const std::string& gameId, const std::string& uid,
                                      const std::string& loginTime);
    bool hasAccount(const std::string& superUserId, const std::string& gameId);
    // The role's id, made on its first report; name and level follow each report.
    std::optional<std::string> reportRole(const AggRole& role);
    // The new order's id in `orderId`: Added; Taken when the game's order number is already
    // taken for the game (nothing is written); Failed when the database fails.
    enum class AddResult { Added, Taken, Failed };
    AddResult addOrder(const AggOrder& order, std::string* orderId);
    // The stored fields of an order, for tests and inspection.
    std::optional<AggOrder> order(const std::string& orderId);

private:
    explicit AggDatabase(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}
    std::unique_ptr<SqliteDatabase> db_;
};

} // namespace servers
