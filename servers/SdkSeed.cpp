/*
 * Fills the SDK server's database from a JSON object with optional lists of accounts and notices.
 * applyFile reads and parses a file of limited size and hands the value to apply, which passes
 * each entry to the function for its list, accounts first. An entry for an existing account
 * updates it, and one for an unknown name creates it. Work stops at the first bad entry with a
 * reason in the error text; entries before it have already been written, and nothing here takes
 * them back.
 */
#include "servers/SdkSeed.h"

#include "servers/PasswordHash.h"

#include "platform/foundation/Json.h"

#include <fstream>
#include <iterator>

using platform::Value;

namespace servers {

namespace {

// 4 * 1024 * 1024 = 4194304 bytes. A file of exactly this size is still accepted; one byte more is
// refused.
constexpr std::uintmax_t maxSeedBytes = std::uintmax_t{4} * 1024 * 1024;

// Returns false so that a caller can report and leave in one statement. The error pointer may be
// null, and then the reason is dropped.
bool failWith(std::string* error, const std::string& reason) {
    if (error)
        *error = reason;
    return false;
}

// A text member: text as it is, a number as its decimal text; `fallback` when absent.
std::optional<std::string> textOf(const Value& entry, const char* key,
                                  std::optional<std::string> fallback = {}) {
    // The fallback covers only an absent key. A boolean, null, list or object gives nothing even
    // when there is a fallback, which lets callers tell a wrong type from a missing member.
    const Value* v = entry.find(key);
    if (!v)
        return fallback;
    if (v->isText())
        return v->asText();
    if (v->isInteger() || v->isReal())
        return platform::textForm(*v);
    return std::nullopt;
}

// Finds or creates the account, then applies the members that the entry has; those left out keep
// their current value. The members are written one after another, so a bad one further down leaves
// the earlier ones in place.
bool applyAccount(SdkServices& services, const Value& entry, std::string* error) {
    SdkDatabase& db = services.database();
    const auto name = textOf(entry, "name");
    if (!name || name->empty())
        return failWith(error, "an account without a name");
    const std::string where = "account " + *name + ": ";
    const auto password = textOf(entry, "password");
    auto existing = db.account(*name);
    if (!existing) {
        // Only a new account needs a password, since there is no stored record to fall back on.
        if (!password || password->empty())
            return failWith(error, where + "a new account needs a password");
        auto record = PasswordHash::make(*password, services.options().passwordIterations);
        if (!record)
            return failWith(error, where + "no random bytes for the password hash");
        SdkAccount account;
        account.userName = *name;
        account.phone = textOf(entry, "phone", "").value_or("");
        account.passwordRecord = *record;
        // A new account starts with the server's defaults; the entry's own balances, real-name
        // state and isCancel are applied over them further down.
        account.realNameVerified = services.options().newAccountsVerified;
        account.isCancel = services.options().newAccountsIsCancel;
        account.coins = services.options().startingCoins;
        account.vouchers = services.options().startingVouchers;
        if (!db.createAccount(account))
            return failWith(error, where + "the name or phone is taken");
        // Read back so that the steps below work from the stored account, whether it is new or was
        // there before.
        existing = db.account(*name);
    } else if (password && !password->empty()) {
        // A password in the entry replaces the stored record of an existing account; without one
        // the old password stays valid.
        auto record = PasswordHash::make(*password, services.options().passwordIterations);
        if (!record || !db.setPasswordRecord(*name, *record))
            return failWith(error, where + "cannot replace the password");
    }
    // setBalances writes both balances at once, so both start from the stored values. With 500
    // coins and 30 vouchers stored, an entry whose coins parse to 800 and that names no vouchers
    // writes 800 and 30.
    std::int64_t coins = existing->coins, vouchers = existing->vouchers;
    if (entry.find("coins")) {
        auto parsed = amounts::parse(textOf(entry, "coins").value_or(""));
        if (!parsed)
            return failWith(error, where + "coins must be a decimal text or number");
        coins = *parsed;
    }
    if (entry.find("vouchers")) {
        auto parsed = amounts::parse(textOf(entry, "vouchers").value_or(""));
        if (!parsed)
            return failWith(error, where + "vouchers must be a decimal text or number");
        vouchers = *parsed;
    }
    db.setBalances(*name, coins, vouchers);
    // Only a JSON boolean is accepted here; the text "true" or the number 1 is refused.
    if (const Value* verified = entry.find("realNameVerified")) {
        if (!verified->isBoolean())
            return failWith(error, where + "realNameVerified must be true or false");
        db.setRealNameVerified(*name, verified->asBoolean());
    }
    if (entry.find("isCancel")) {
        auto isCancel = textOf(entry, "isCancel");
        if (!isCancel)
            return failWith(error, where + "isCancel must be a text");
        db.setIsCancel(*name, *isCancel);
    }
    // The two are stored together, so the one missing from the entry is filled from the account
    // and not wiped.
    if (entry.find("payWays") || entry.find("discount")) {
        auto ways = textOf(entry, "payWays", existing->payWays);
        auto discount = textOf(entry, "discount", existing->discount);
        if (!ways || !discount)
            return failWith(error, where + "payWays and discount must be texts");
        db.setPayWays(*name, *ways, *discount);
    }
    if (const Value* subs = entry.find("subAccounts")) {
        if (!subs->isArray())
            return failWith(error, where + "subAccounts must be a list of nicknames");
        const std::string game = textOf(entry, "game", "").value_or("");
        // Numbering goes on from the sub-accounts the account already has in this game. If "ann"
        // has one in game "7", two nicknames become "ann_7_2" and "ann_7_3"; without a game the
        // middle part is "1".
        std::size_t n = db.subAccounts(*name, game).size();
        for (const Value& nickname : subs->asArray()) {
            if (!nickname.isText() || nickname.asText().empty())
                return failWith(error, where + "a sub-account nickname must be a text");
            // Tested before counting up, so the limit itself can be reached: with a limit of 3 and
            // one sub-account present, two nicknames fit and a third is refused.
            if (n >= services.options().subAccountLimit)
                return failWith(error, where + "more sub-accounts than the limit");
            ++n;
            std::string subName = *name;
            subName.append("_").append(game.empty() ? "1" : game).append("_").append(std::to_string(n));
            if (!db.addSubAccount(*name, game, {subName, nickname.asText(), "", 0}))
                return failWith(error, where + "the sub-account " + subName + " exists");
        }
    }
    return true;
}

bool applyNotice(SdkServices& services, const Value& entry, std::string* error) {
    // The key must be there, but null is a valid value and is published as a notice without
    // content. A missing game becomes the empty text and a missing status "1".
    const Value* content = entry.find("content");
    if (!content || !(content->isText() || content->isNull()))
        return failWith(error, "a notice needs \"content\": a text or null");
    const auto game = textOf(entry, "game", "");
    const auto status = textOf(entry, "status", "1");
    if (!game || !status)
        return failWith(error, "a notice's game and status must be texts");
    services.database().publishNotice(
        *game, content->isNull() ? std::nullopt : std::optional(content->asText()), *status);
    return true;
}

} // namespace

bool SdkSeed::apply(SdkServices& services, const Value& seed, std::string* error) {
    if (!seed.isObject())
        return failWith(error, "the seed is not a JSON object");
    // Pairs each list's key with the function for its entries; a new kind of seed entry needs a
    // function of this shape and a row here. Rows run in this order, whatever the order in the
    // file, and an absent list is skipped.
    const struct {
        const char* key;
        bool (*apply)(SdkServices&, const Value&, std::string*);
    } lists[] = {{"accounts", applyAccount}, {"notices", applyNotice}};
    for (const auto& list : lists) {
        const Value* entries = seed.find(list.key);
        if (!entries)
            continue;
        if (!entries->isArray())
            return failWith(error, std::string("\"") + list.key + "\" is not a list");
        for (const Value& entry : entries->asArray()) {
            if (!entry.isObject())
                return failWith(error, std::string("an entry of \"") + list.key + "\" is not an object");
            if (!list.apply(services, entry, error))
                return false;
        }
    }
    return true;
}

// Reads byte by byte and tests the size before each append, so an oversized file is refused
// without being held in memory beyond the limit. Nothing is applied until the whole text has
// parsed as JSON.
bool SdkSeed::applyFile(SdkServices& services, const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failWith(error, "cannot read the seed file " + path);
    std::string text;
    text.reserve(4096);
    char c;
    while (in.get(c)) {
        if (text.size() >= maxSeedBytes)
            return failWith(error, "the seed file " + path + " is over 4 MiB");
        text += c;
    }
    auto value = platform::json::read(text);
    if (!value)
        return failWith(error, "the seed file " + path + " is not JSON");
    return apply(services, *value, error);
}

} // namespace servers
