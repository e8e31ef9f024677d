#include "platform/foundation/Md5.h"

namespace platform::md5 {

std::string hex(std::string_view) {
    return {};
}
std::string hex(std::span<const std::uint8_t>) {
    return {};
}

} // namespace platform::md5
