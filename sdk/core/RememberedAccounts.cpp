#include "sdk/core/RememberedAccounts.h"

#include "platform/foundation/Json.h"
#include "sdk/core/SecureItems.h"

#include <algorithm>

namespace {

constexpr const char* accountsKey = "PV_accounts";

// Earlier builds kept the list in the user defaults as a list of [user name, password] lists.
std::optional<std::string> accountsFromDefaults(const platform::Value& value) {
    if (!value.isArray())
        return std::nullopt;
    return platform::json::write(value);
}

} // namespace

RememberedAccounts::List RememberedAccounts::load() {
    std::optional<std::string> text = SecureItems::read(accountsKey, accountsFromDefaults);
    if (!text)
        return {};
    return decode(*text).value_or(List{});
}

bool RememberedAccounts::store(const List& accounts) {
    return SecureItems::write(accountsKey, encode(accounts));
}

bool RememberedAccounts::remember(const std::string& userName, const std::string& passWord) {
    List accounts = load();
    auto same = std::find_if(accounts.begin(), accounts.end(),
                             [&](const RememberedAccount& account) { return account.userName == userName; });
    if (same != accounts.end())
        accounts.erase(same);
    accounts.push_back({userName, passWord});
    return store(accounts);
}

std::string RememberedAccounts::encode(const List& accounts) {
    platform::Array pairs;
    pairs.reserve(accounts.size());
    for (const RememberedAccount& account : accounts)
        pairs.emplace_back(platform::Array{account.userName, account.passWord});
    // Texts always have a JSON form; bytes that are not UTF-8 become U+FFFD.
    return platform::json::write(platform::Value(std::move(pairs))).value_or("[]");
}

std::optional<RememberedAccounts::List> RememberedAccounts::decode(const std::string& text) {
    std::optional<platform::Value> value = platform::json::readLenient(text);
    if (!value || !value->isArray())
        return std::nullopt;
    List accounts;
    for (const platform::Value& entry : value->asArray()) {
        // The first element is the user name and the last the password.
        if (!entry.isArray() || entry.asArray().size() < 2)
            continue;
        const platform::Value& name = entry.asArray().front();
        const platform::Value& password = entry.asArray().back();
        if (name.isText() && password.isText())
            accounts.push_back({name.asText(), password.asText()});
    }
    return accounts;
}
