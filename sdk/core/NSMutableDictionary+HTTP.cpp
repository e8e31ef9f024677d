/*
 * Stores optional request values in a dictionary, each setter with its own rule for a missing one.
 */
#include "sdk/core/NSMutableDictionary+HTTP.h"

namespace HTTP {

void setObjectForField(platform::Dictionary& fields, std::optional<platform::Value> value,
                       const std::string& key) {
    // Only nullopt counts as missing; a present null or empty value is stored as given. An earlier
    // value under the key is replaced either way.
    fields[key] = value ? std::move(*value) : platform::Value("");
}

void setObjectForFKField(platform::Dictionary& fields, std::optional<platform::Value> value,
                         const std::string& key) {
    fields[key] = value ? std::move(*value) : platform::Value(nullptr);
}

void setObjectForTMField(platform::Dictionary& fields, std::optional<platform::Value> value,
                         const std::string& key) {
    fields[key] = value ? std::move(*value) : platform::Value(0);
}

void setObjectForOPField(platform::Dictionary& fields, std::optional<platform::Value> value,
                         const std::string& key) {
    // The test guards the fields[key] access itself, because indexing would already create the
    // key.
    if (value)
        fields[key] = std::move(*value);
}

} // namespace HTTP
