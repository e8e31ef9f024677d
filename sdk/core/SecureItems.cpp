#include "sdk/core/SecureItems.h"

#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace {

const char* kindOf(const platform::Value& value) {
    switch (value.type()) {
    case platform::Value::Type::Null:
        return "a null";
    case platform::Value::Type::Boolean:
        return "a boolean";
    case platform::Value::Type::Integer:
    case platform::Value::Type::Real:
        return "a number";
    case platform::Value::Type::Text:
        return "a text";
    case platform::Value::Type::Data:
        return "data";
    case platform::Value::Type::Object:
        return "a dictionary";
    case platform::Value::Type::Array:
        return "a list";
    }
    return "a value";
}

void leaveInDefaults(const std::string& key, const platform::Value& value) {
    platform::log::write("SecureItems: the value under \"" + key + "\" in the user defaults (" +
                         kindOf(value) + ") has no form for the credential store; it stays where it is");
}

// Drops the user-defaults value under the key when it is one that would be moved (the credential
// store holds the same secret or a newer one); a value that cannot be moved is never deleted.
void dropDefaultsCopy(const std::string& key, const SecureItems::DefaultsConverter& fromDefaults) {
    auto defaults = platform::UserDefaults::standard();
    std::optional<platform::Value> legacy = defaults->object(key);
    if (!legacy)
        return;
    if (!fromDefaults || !fromDefaults(*legacy)) {
        leaveInDefaults(key, *legacy);
        return;
    }
    defaults->remove(key);
    defaults->flush();
}

} // namespace

std::optional<std::string> SecureItems::read(const std::string& key, const DefaultsConverter& fromDefaults) {
    auto credentials = platform::CredentialStore::standard();
    if (auto text = credentials->text(key)) {
        // A copy that an interrupted move left behind: the credential store already holds it.
        dropDefaultsCopy(key, fromDefaults);
        return text;
    }

    auto defaults = platform::UserDefaults::standard();
    std::optional<platform::Value> legacy = defaults->object(key);
    if (!legacy)
        return std::nullopt;
    std::optional<std::string> text = fromDefaults ? fromDefaults(*legacy) : std::nullopt;
    if (!text) {
        leaveInDefaults(key, *legacy);
        return std::nullopt;
    }
    if (!credentials->setItem(key, *text))
        return text; // keep the old copy rather than lose the secret
    defaults->remove(key);
    defaults->flush();
    return text;
}

bool SecureItems::write(const std::string& key, const std::optional<std::string>& text,
                        const DefaultsConverter& fromDefaults) {
    auto credentials = platform::CredentialStore::standard();
    bool written = text ? credentials->setItem(key, *text) : credentials->removeItem(key);
    if (written)
        dropDefaultsCopy(key, fromDefaults);
    return written;
}

std::optional<std::string> SecureItems::textFromDefaults(const platform::Value& value) {
    if (value.isText())
        return value.asText();
    if (value.isInteger() || value.isReal())
        return platform::textForm(value);
    return std::nullopt;
}
