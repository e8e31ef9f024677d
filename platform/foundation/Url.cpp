#include "platform/foundation/Url.h"

namespace platform {

std::optional<Url> Url::parse(std::string_view) {
    return std::nullopt;
}
std::string Url::path() const {
    return rawPath_;
}
std::vector<QueryItem> Url::queryItems() const {
    return {};
}

} // namespace platform
