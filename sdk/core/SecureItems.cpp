#include "sdk/core/SecureItems.h"

#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/UserDefaults.h"

namespace {

void dropDefaultsCopy(const std::string& key) {
    auto defaults = platform::UserDefaults::standard();
    if (!defaults->object(key))
        return;
    defaults->remove(key);
    defaults->flush();
}

} // namespace

std::optional<std::string> SecureItems::read(const std::string& key, const DefaultsConverter& fromDefaults) {
    auto credentials = platform::CredentialStore::standard();
    if (auto text = credentials->text(key)) {
        // A copy that an interrupted move left behind: the credential store already holds it.
        dropDefaultsCopy(key);
        return text;
    }

    auto defaults = platform::UserDefaults::standard();
    std::optional<platform::Value> legacy = defaults->object(key);
    if (!legacy)
        return std::nullopt;
    std::optional<std::string> text = fromDefaults ? fromDefaults(*legacy) : std::nullopt;
    if (text && !credentials->setItem(key, *text))
        return text; // keep the old copy rather than lose the secret
    dropDefaultsCopy(key);
    return text;
}

bool SecureItems::write(const std::string& key, const std::optional<std::string>& text) {
    auto credentials = platform::CredentialStore::standard();
    bool written = text ? credentials->setItem(key, *text) : credentials->removeItem(key);
    if (written)
        dropDefaultsCopy(key);
    return written;
}

std::optional<std::string> SecureItems::textFromDefaults(const platform::Value& value) {
    if (value.isText())
        return value.asText();
    return std::nullopt;
}
