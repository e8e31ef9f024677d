#pragma once
// The stand-in SDK server's state in one SQLite file: accounts (salted password hashes only),
// sign-in sessions, SMS codes (hashed, short-lived), sub-accounts, role reports, notices, balances
// and orders. Every statement is prepared with bound parameters. One connection behind one lock,
// so the server's handler threads may call it at once. Amounts are integers in hundredths (coins
// for the coin balance, yuan for the voucher balance).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace servers {

struct SdkAccount {
    std::string userName;
    std::string phone;          // "" for an account made by name
    std::string passwordRecord; // a PasswordHash record
    bool realNameVerified = false;
    std::int64_t coins = 0;    // hundredths of a coin
    std::int64_t vouchers = 0; // hundredths of a yuan (fen)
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
};

struct SdkNotice {
    std::int64_t id = 0;
    std::string content;
};

enum class SmsCheck { Accepted, Wrong, Missing, TooManyAttempts };

class SdkDatabase {
public:
    // Opens (and creates) the database; "" keeps everything in memory. Nothing when the file
    // cannot be opened or is not a database of ours; `error` then says why.
    static std::unique_ptr<SdkDatabase> open(const std::string& path, std::string* error = nullptr);
    ~SdkDatabase();
    SdkDatabase(const SdkDatabase&) = delete;
    SdkDatabase& operator=(const SdkDatabase&) = delete;

    // A random key made with the database and kept in it; it signs the wallet-app orders.
    std::string orderSigningKey();

    // False when the name is taken (or the phone already has an account).
    bool createAccount(const SdkAccount& account);
    std::optional<SdkAccount> account(const std::string& userName);
    std::optional<SdkAccount> accountByPhone(const std::string& phone);
    bool setRealNameVerified(const std::string& userName);
    bool setBalances(const std::string& userName, std::int64_t coins, std::int64_t vouchers);
    // Takes the amount off the balance when it covers it; false (nothing changed) otherwise.
    bool spendCoins(const std::string& userName, std::int64_t amount);
    bool spendVouchers(const std::string& userName, std::int64_t amount);

    void startSession(const std::string& userName, const std::string& sessionId, std::int64_t expiresAt);
    bool hasLiveSession(const std::string& userName, std::int64_t now);
    void endSessions(const std::string& userName);

    // Replaces any earlier code of the phone.
    void putSmsCode(const std::string& phone, const std::string& codeRecord, std::int64_t expiresAt);
    // Checks a code; an accepted code is used up, and so is one tried too often.
    SmsCheck takeSmsCode(const std::string& phone, const std::string& code, std::int64_t now,
                         int maxAttempts);

    std::vector<SdkSubAccount> subAccounts(const std::string& userName, const std::string& gameId);
    bool addSubAccount(const std::string& ownerName, const std::string& gameId, const SdkSubAccount& sub);
    void touchSubAccount(const std::string& subUserName, const std::string& sign, std::int64_t loginTime);

    void reportRole(const SdkRole& role, std::int64_t now);
    std::optional<SdkRole> role(const std::string& userName, const std::string& gameId,
                                const std::string& roleId);

    // Notices of a game ("" for every game); the latest one is shown.
    void publishNotice(const std::string& gameId, const std::string& content);
    std::optional<SdkNotice> latestNotice(const std::string& gameId);

    bool recordOrder(const SdkOrder& order, std::int64_t now);
    std::optional<SdkOrder> order(const std::string& orderId);

private:
    explicit SdkDatabase(sqlite3* db) : db_(db) {}
    bool spend(const char* column, const std::string& userName, std::int64_t amount);

    std::mutex mutex_;
    sqlite3* db_;
};

} // namespace servers
