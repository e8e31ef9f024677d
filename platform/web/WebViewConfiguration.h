#pragma once
// What a script-bridged web view is made with.

#include "platform/web/UserContentController.h"

#include <memory>

namespace platform {

struct WebViewConfiguration {
    std::shared_ptr<UserContentController> userContentController = std::make_shared<UserContentController>();
};

} // namespace platform
