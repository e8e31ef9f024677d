#pragma once
// What the account and payment behaviour of the stand-in SDK server share: the database, the
// options, the server's own log, the clock, and the small readers of request fields and amounts.

#include "servers/SdkDatabase.h"
#include "servers/SdkServer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace servers {

struct SdkServicesOptions {
    // The SQLite file that keeps the state between runs; "" keeps it in memory.
    std::string databasePath;
    // Given to every new account, in hundredths (coins, and yuan of vouchers).
    std::int64_t startingCoins = 100000;
    std::int64_t startingVouchers = 10000;
    // The discount factor the pay-way reply offers ("1" is none) and the way codes it offers, for
    // every account that has no values of its own (SdkDatabase::setPayWays).
    std::string discount = "1";
    std::string payWays = "1,4,5,6,7,8";
    // The flags of every new account: whether its real name counts as checked (else the sign-in
    // reply's "rz" is "1"), and the sign-in reply's "ic" ("1" hides the real-name refuse button).
    bool newAccountsVerified = false;
    std::string newAccountsIsCancel = "0";
    // Sub-accounts one account may have for one game.
    std::size_t subAccountLimit = 10;
    // The service contacts of "Service/getkefu".
    std::string serviceQQ = "800012345";
    std::string serviceTel = "400-012-3456";
    std::string coinRate = "10"; // platform coins to the yuan
    // The key that signs the wallet-app order strings (setting "WalletOrderSignKey"), and the one
    // that signs the user-centre page queries (setting "UserCentreSignKey"). Without the first no
    // wallet-app order is made; without the second every user-centre page is refused.
    std::string walletOrderSignKey;
    std::string userCentreSignKey;
    // How long a sign-in lets the account pay, report roles and list sub-accounts.
    std::int64_t sessionSeconds = 24 * 3600;
    std::int64_t smsCodeSeconds = 300;
    int smsCodeAttempts = 5;
    // The server's own log (SMS codes go here instead of a phone); standard error when empty.
    std::function<void(std::string_view line)> log;
    // Seconds since the epoch; the system clock when empty.
    std::function<std::int64_t()> clock;
    // Iterations of the password hash (tests may lower it).
    int passwordIterations = 60000;
};

struct SdkServiceContext {
    SdkDatabase& db;
    SdkServicesOptions options;
    const SdkServer* server = nullptr; // the server the services are installed on

    // The server's API root, for the page addresses that replies carry.
    std::string apiRoot() const { return server ? server->apiRoot() : std::string(); }

    std::int64_t now() const;
    void log(const std::string& line) const;
};

namespace fields {

// The text of a field: text as it is, a number as its decimal text, anything else (true and
// false included, or a body that could not be decoded) "".
std::string text(const SdkServerRequest& request, std::string_view key);
// An amount field: a decimal text or a number with at most two decimals, in hundredths; nothing
// for anything else (true, lists, "1e3", negative amounts).
std::optional<std::int64_t> amount(const SdkServerRequest& request, std::string_view key);
// Whether the body decoded at all.
bool readable(const SdkServerRequest& request);

} // namespace fields

namespace amounts {

// "6", "4.8", "4.80" -> hundredths (600, 480, 480); nothing for anything else (signs, more than two
// decimals, empty, or beyond a trillion).
std::optional<std::int64_t> parse(std::string_view text);
// 60000 -> "600", 480 -> "4.80".
std::string format(std::int64_t hundredths);

} // namespace amounts

} // namespace servers
