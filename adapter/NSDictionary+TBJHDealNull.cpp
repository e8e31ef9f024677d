/*
 * Builds the cleaned copy entry by entry and leaves the caller's dictionary untouched, so a nested
 * object keeps its own nulls.
 */
#include "adapter/NSDictionary+TBJHDealNull.h"

namespace TBJHDealNull {

platform::Dictionary deleteNull(const platform::Dictionary& dictionary) {
    platform::Dictionary cleaned;
    for (const auto& [key, value] : dictionary) {
        const bool empty = value.isNull() || (value.isText() && value.asText() == "(null)");
        cleaned.emplace(key, empty ? platform::Value(std::string()) : value);
    }
    return cleaned;
}

} // namespace TBJHDealNull
