/*
 * Builds error values and turns them into readable text. withDescription() stores the text in the
 * user info under descriptionKey, where description() later looks for it, and
 * urlLoading::makeError() goes the same way with its own domain filled in.
 */
#include "platform/foundation/Error.h"

namespace platform {

Error::Error(std::string domain, std::int64_t code, platform::Dictionary userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

Error Error::withDescription(std::string domain, std::int64_t code, std::string description) {
    platform::Dictionary info;
    info.emplace(std::string(descriptionKey), Value(std::move(description)));
    return Error(std::move(domain), code, std::move(info));
}

std::string Error::description() const {
    const auto it = userInfo_.find(std::string(descriptionKey));
    // A description that is not text counts as missing, so domain "platform.json" with code 1 then
    // gives "The operation could not be completed. (platform.json error 1.)".
    if (it != userInfo_.end() && it->second.isText())
        return it->second.asText();
    return "The operation could not be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

namespace urlLoading {
Error makeError(std::int64_t code, std::string description) {
    return Error::withDescription(std::string(domain), code, std::move(description));
}
} // namespace urlLoading

} // namespace platform
