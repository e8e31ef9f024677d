#include "sdk/core/RememberedAccounts.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "sdk/core/SecureItems.h"

#include <algorithm>

namespace {

constexpr const char* accountsKey = "PV_accounts";

// Earlier builds kept the list in the user defaults as a list of [user name, password] lists. It
// moves whole, every entry as it is; a list that JSON cannot hold (data in it) stays where it is.
std::optional<std::string> accountsFromDefaults(const platform::Value& value) {
    if (!value.isArray())
        return std::nullopt;
    return platform::json::write(value);
}

// One entry as an account: the first element is the user name and the last the password.
std::optional<RememberedAccount> accountOf(const platform::Value& entry) {
    if (!entry.isArray() || entry.asArray().size() < 2)
        return std::nullopt;
    const platform::Value& name = entry.asArray().front();
    const platform::Value& password = entry.asArray().back();
    if (!name.isText() || !password.isText())
        return std::nullopt;
    return RememberedAccount{name.asText(), password.asText()};
}

platform::Value entryOf(const RememberedAccount& account) {
    return platform::Array{account.userName, account.passWord};
}

std::string encodeEntries(const platform::Array& entries) {
    // Texts always have a JSON form (bytes that are not UTF-8 become U+FFFD); the entries kept
    // from a stored list came from JSON, so they have one too.
    return platform::json::write(platform::Value(entries)).value_or("[]");
}

// The stored entries exactly as they are, for a rewrite that must not lose any.
platform::Array storedEntries() {
    std::optional<std::string> text = SecureItems::read(accountsKey, accountsFromDefaults);
    if (!text)
        return {};
    std::optional<platform::Value> value = platform::json::readLenient(*text);
    if (value && value->isArray())
        return value->asArray();
    platform::log::write("RememberedAccounts: the stored \"" + std::string(accountsKey) +
                         "\" is not a list; it is kept as the first entry of the new list");
    return platform::Array{platform::Value(*text)};
}

} // namespace

RememberedAccounts::List RememberedAccounts::load() {
    std::optional<std::string> text = SecureItems::read(accountsKey, accountsFromDefaults);
    if (!text)
        return {};
    return decode(*text).value_or(List{});
}

bool RememberedAccounts::store(const List& accounts) {
    return SecureItems::write(accountsKey, encode(accounts), accountsFromDefaults);
}

bool RememberedAccounts::remember(const std::string& userName, const std::string& passWord) {
    platform::Array entries = storedEntries();
    auto same = std::find_if(entries.begin(), entries.end(), [&](const platform::Value& entry) {
        std::optional<RememberedAccount> account = accountOf(entry);
        return account && account->userName == userName;
    });
    if (same != entries.end())
        entries.erase(same);
    const auto unreadable = std::count_if(entries.begin(), entries.end(),
                                          [](const platform::Value& entry) { return !accountOf(entry); });
    if (unreadable > 0)
        platform::log::write("RememberedAccounts: " + std::to_string(unreadable) +
                             " stored entries are not pairs of texts; they are kept as they are");
    entries.push_back(entryOf({userName, passWord}));
    return SecureItems::write(accountsKey, encodeEntries(entries), accountsFromDefaults);
}

std::string RememberedAccounts::encode(const List& accounts) {
    platform::Array entries;
    entries.reserve(accounts.size());
    for (const RememberedAccount& account : accounts)
        entries.push_back(entryOf(account));
    return encodeEntries(entries);
}

std::optional<RememberedAccounts::List> RememberedAccounts::decode(const std::string& text) {
    std::optional<platform::Value> value = platform::json::readLenient(text);
    if (!value || !value->isArray())
        return std::nullopt;
    List accounts;
    for (const platform::Value& entry : value->asArray())
        if (std::optional<RememberedAccount> account = accountOf(entry))
            accounts.push_back(std::move(*account));
    return accounts;
}
