#include "platform/foundation/Json.h"

namespace platform::json {

std::optional<Value> read(std::string_view, Error*) {
    return std::nullopt;
}
std::optional<Value> readLenient(std::string_view, Error*) {
    return std::nullopt;
}
std::optional<std::string> write(const Value&, Format, Error*) {
    return std::nullopt;
}

} // namespace platform::json
