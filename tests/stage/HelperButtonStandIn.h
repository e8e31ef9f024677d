#pragma once
// The floating button as the SDK's host knows it, for tests that run without the user centre: a
// plain button under the floating button's class name carrying the sign-out action.

#include "platform/scene/ClassRegistry.h"
#include "platform/ui/Button.h"
#include "sdk/ui/LoginOutCarrier.h"

#include <functional>
#include <memory>
#include <string_view>

namespace stage {

class HelperButtonStandIn : public platform::Button, public LoginOutCarrier {
public:
    HelperButtonStandIn() : platform::Button(platform::Rect(0, 200, 50, 50)) {}
    std::string_view className() const override { return kHelperButtonClassName; }
    const std::function<void()>& loginOutBlock() const override { return block_; }
    void setLoginOutBlock(std::function<void()> block) override { block_ = std::move(block); }

private:
    std::function<void()> block_;
};

// Screens that make the floating button by its class name get the stand-in.
inline void registerHelperButtonStandIn() {
    platform::ClassRegistry::shared().add<HelperButtonStandIn>(LoginOutCarrier::kHelperButtonClassName,
                                                               "Button");
}

// The screen that made a floating button in the window is kept by the button's action: let it go.
inline void releaseHelperButtons(const platform::View& window) {
    for (const auto& view : window.subviews())
        if (auto button = std::dynamic_pointer_cast<HelperButtonStandIn>(view))
            button->setLoginOutBlock({});
}

} // namespace stage
