#pragma once
// The scroll view of a web view's page, as far as the engines have one. Switching scrolling off
// stops the user from scrolling the page (wheel, touch, keys) on the page shown and on every page
// loaded after; the page's own scripts may still scroll it. Bounces and the inset adjustment are
// recorded only: the engines neither bounce nor show insets.

#include "platform/web/WebEngine.h"

#include <memory>

namespace platform {

enum class ContentInsetAdjustment { Automatic, Never };

class WebScrollView {
public:
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    ContentInsetAdjustment contentInsetAdjustmentBehavior() const { return adjustment_; }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustment behavior) { adjustment_ = behavior; }

    // Set by the web view: the engine the switch goes to (none: it is only kept).
    void attach(const std::shared_ptr<WebEngine>& engine);

private:
    std::weak_ptr<WebEngine> engine_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    ContentInsetAdjustment adjustment_ = ContentInsetAdjustment::Automatic;
};

} // namespace platform
