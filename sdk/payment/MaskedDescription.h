#pragma once
// The payment log lines show replies and results in the SDK's dictionary form with every value
// masked (platform::log::maskSecret) except those under keys known to carry no secret: signed
// order strings, tokens, signs and page addresses never reach the log, while statuses, messages
// and balances stay readable. Objects and lists are walked, so nested values follow the same rule.

#include "platform/foundation/Value.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace MaskedDescription {

// The description of the value; "(null)" for nothing.
std::string describe(const std::optional<platform::Value>& value,
                     std::initializer_list<std::string_view> clearKeys);

} // namespace MaskedDescription
