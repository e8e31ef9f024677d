/*
 * Turns a reply into log text by building a masked copy and handing that copy to the dictionary
 * description, so the caller's value stays unchanged.
 */
#include "sdk/payment/MaskedDescription.h"

#include "platform/foundation/Description.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace MaskedDescription {

namespace {

using Keys = std::initializer_list<std::string_view>;

// The clear flag counts for a plain value directly under a listed key. An object's members are
// judged by their own keys, list elements are masked even under a clear key, and null stays as it
// is.
platform::Value masked(const platform::Value& value, const Keys& clearKeys, bool clear) {
    if (value.isObject()) {
        platform::Dictionary shown;
        for (const auto& [key, member] : value.asObject())
            shown[key] = masked(member, clearKeys,
                                std::find(clearKeys.begin(), clearKeys.end(), key) != clearKeys.end());
        return shown;
    }
    if (value.isArray()) {
        platform::Array shown;
        for (const auto& member : value.asArray())
            shown.push_back(masked(member, clearKeys, false));
        return shown;
    }
    if (clear || value.isNull())
        return value;
    return platform::log::maskSecret(platform::textForm(value));
}

} // namespace

std::string describe(const std::optional<platform::Value>& value, Keys clearKeys) {
    if (!value)
        return "(null)";
    return platform::description::describe(masked(*value, clearKeys, false));
}

} // namespace MaskedDescription
