#include "platform/foundation/Base64.h"

namespace platform::base64 {

std::string encodeLines(std::span<const std::uint8_t>) {
    return {};
}
std::string encodeLines(std::string_view) {
    return {};
}
std::string encode(std::span<const std::uint8_t>) {
    return {};
}
std::string encode(std::string_view) {
    return {};
}
std::optional<Bytes> decode(std::string_view) {
    return std::nullopt;
}

} // namespace platform::base64
