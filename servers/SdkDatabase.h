#pragma once
// The stand-in SDK server's state in one SQLite file (see servers/base/SqliteDatabase: 0600,
// prepared statements only, one lock): accounts (salted password hashes only) with their
// real-name and cancel flags, balances and pay ways, sign-in sessions (expired rows are deleted),
// SMS codes (hashed, short-lived), sub-accounts, role reports, notices and orders. Amounts are
// integers in hundredths (coins for the coin balance, yuan for the voucher balance).

#include "servers/base/SqliteDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servers {

struct SdkAccount {
    std::string userName;
    std::string phone;             // "" for an account made by name
    std::string passwordRecord;    // a PasswordHash record
    bool realNameVerified = false; // false: the sign-in reply asks for the real name ("rz" "1")
    std::string isCancel = "0";    // the sign-in reply's "ic": "1" hides the real-name refuse button
    std::int64_t coins = 0;        // hundredths of a coin
    std::int64_t vouchers = 0;     // hundredths of a yuan (fen)
    std::string payWays;           // way codes offered, "1,4,7"; "" for the server's default
    std::string discount;          // the discount factor offered, "0.8"; "" for the server's default
};

struct SdkSubAccount {
    std::string userName; // the sub-account's own name
    std::string nickname;
    std::string sign;
    std::int64_t loginTime = 0;
};

struct SdkRole {
    std::string userName, gameId, roleId, roleName, roleLevel, zoneId, zoneName, ext;
};

struct SdkOrder {
    std::string orderId, userName, subUserName, way, gameId, roleId, serverId, productName, cpExtend;
    std::int64_t amount = 0; // hundredths, in the unit of the way
    std::string status;      // "created" or "paid"
    std::int64_t createdAt = 0;
};

struct SdkNotice {
    std::int64_t id = 0;
    std::optional<std::string> content; // nothing: the reply's content is null (never shown)
    std::string status = "1";           // "1": shown at every sign-in; else once per id
};

enum class SmsCheck { Accepted, Wrong, Missing, TooManyAttempts };

class SdkDatabase {
public:
    // Opens (and creates) the database; "" keeps everything in memory. Nothing when the file
    // cannot be opened or is not a database of ours; `error` then says why.
    static std::unique_ptr<SdkDatabase> open(const std::string& path, std::string* error = nullptr);

    // False when the name is taken (or the phone already has an account).
    bool createAccount(const SdkAccount& account);
    std::optional<SdkAccount> account(const std::string& userName);
    std::optional<SdkAccount> accountByPhone(const std::string& phone);
    // Each false when there is no such account.
    bool setPasswordRecord(const std::string& userName, const std::string& passwordRecord);
    bool setRealNameVerified(const std::string& userName, bool verified = true);
    bool setIsCancel(const std::string& userName, const std::string& isCancel);
    bool setBalances(const std::string& userName, std::int64_t coins, std::int64_t vouchers);
    bool setPayWays(const std::string& userName, const std::string& wayCodes, const std::string& discount);
    // Takes the amount off the balance when it covers it; false (nothing changed) otherwise.
    bool spendCoins(const std::string& userName, std::int64_t amount);
    bool spendVouchers(const std::string& userName, std::int64_t amount);

    // Also deletes every session that has expired by `now`.
    void startSession(const std::string& userName, const std::string& sessionId, std::int64_t expiresAt,
                      std::int64_t now);
    bool hasLiveSession(const std::string& userName, std::int64_t now);
    bool isLiveSession(const std::string& userName, const std::string& sessionId, std::int64_t now);
    void endSessions(const std::string& userName);
    std::int64_t sessionCount();

    // Replaces any earlier code of the phone; deletes expired codes.
    void putSmsCode(const std::string& phone, const std::string& codeRecord, std::int64_t expiresAt,
                    std::int64_t now);
    // Checks a code; an accepted code is used up, and so is one tried too often.
    SmsCheck takeSmsCode(const std::string& phone, const std::string& code, std::int64_t now,
                         int maxAttempts);

    std::vector<SdkSubAccount> subAccounts(const std::string& userName, const std::string& gameId);
    bool addSubAccount(const std::string& ownerName, const std::string& gameId, const SdkSubAccount& sub);
    void touchSubAccount(const std::string& subUserName, const std::string& sign, std::int64_t loginTime);

    void reportRole(const SdkRole& role, std::int64_t now);
    std::optional<SdkRole> role(const std::string& userName, const std::string& gameId,
                                const std::string& roleId);

    // A notice of a game ("" for every game); the latest one is shown. Answers its id.
    std::int64_t publishNotice(const std::string& gameId, const std::optional<std::string>& content,
                               const std::string& status = "1");
    std::optional<SdkNotice> latestNotice(const std::string& gameId);

    bool recordOrder(const SdkOrder& order, std::int64_t now);
    std::optional<SdkOrder> order(const std::string& orderId);
    // Marks a created order paid; false when it is unknown or not "created".
    bool markOrderPaid(const std::string& orderId);
    // The account's orders, newest first; `status` "" for all.
    std::vector<SdkOrder> orders(const std::string& userName, const std::string& status, std::int64_t offset,
                                 std::int64_t limit);

private:
    explicit SdkDatabase(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}
    bool spend(const char* column, const std::string& userName, std::int64_t amount);
    std::optional<SdkAccount> accountWhere(const char* column, const std::string& value);

    std::unique_ptr<SqliteDatabase> db_;
};

} // namespace servers
