#pragma once
// What the account and payment behaviour of the stand-in SDK server share: the database, the
// options, the server's own log, the clock, and the small readers of request fields and amounts.

#include "servers/SdkDatabase.h"
#include "servers/SdkServer.h"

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
    // The discount factor the pay-way reply offers ("1" is none).
    std::string discount = "1";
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

// The text of a field: text as it is, a number as its decimal text, anything else (or a body
// that could not be decoded) "".
std::string text(const SdkServerRequest& request, std::string_view key);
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
