// Builds user-info values for the notification tests in a file of its own: this one needs the
// full value type, the tests need the object model.

#include "platform/foundation/Value.h"

#include <memory>

namespace platform::testing {

std::shared_ptr<const Value> makeUserInfo(std::string_view text) {
    return std::make_shared<const Value>(text);
}

bool userInfoIsText(const Value* info, std::string_view text) {
    return info && info->isText() && info->asText() == text;
}

} // namespace platform::testing
