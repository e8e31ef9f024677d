/*
 * Remembers the scrolling switch and passes it to the engine, at once or in attach() when it was
 * set earlier.
 */
#include "platform/web/WebScrollView.h"

namespace platform {

void WebScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (auto engine = engine_.lock())
        engine->setScrollEnabled(enabled);
}

void WebScrollView::attach(const std::shared_ptr<WebEngine>& engine) {
    engine_ = engine;
    if (engine)
        engine->setScrollEnabled(scrollEnabled_);
}

} // namespace platform
