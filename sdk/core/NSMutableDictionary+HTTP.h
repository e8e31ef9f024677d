#pragma once
// The request-field setters that every request builder fills its dictionary with. They differ
// only in what a missing value becomes.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

namespace HTTP {

// Missing stores the empty text "", so an absent field reaches the server as "".
void setObjectForField(platform::Dictionary& fields, std::optional<platform::Value> value,
                       const std::string& key);
// Missing stores null.
void setObjectForFKField(platform::Dictionary& fields, std::optional<platform::Value> value,
                         const std::string& key);
// Missing stores the number 0.
void setObjectForTMField(platform::Dictionary& fields, std::optional<platform::Value> value,
                         const std::string& key);
// Missing leaves the key out (an earlier value under it stays).
void setObjectForOPField(platform::Dictionary& fields, std::optional<platform::Value> value,
                         const std::string& key);

} // namespace HTTP
