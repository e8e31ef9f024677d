/*
 * Makes the content view on first request and refits it to the bounds at each layout.
 */
#include "platform/ui/BlurView.h"

namespace platform {

std::shared_ptr<View> BlurView::contentView() {
    if (!content_) {
        content_ = std::make_shared<View>(bounds());
        addSubview(content_);
    }
    return content_;
}

void BlurView::layoutSubviews() {
    if (content_)
        content_->setFrame(bounds());
}

} // namespace platform
