/*
 * Builds items from a custom view, a title or an image, and sends their action on request.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace platform {

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

BarButtonItem::BarButtonItem(std::string title, std::optional<Action> action)
    : title_(std::move(title)), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<Image> image, std::optional<Action> action)
    : image_(std::move(image)), action_(std::move(action)) {}

bool BarButtonItem::sendAction() {
    if (!enabled_ || !action_)
        return false;
    // Keeps the item alive if its action drops the last other reference; the item must be owned by
    // a shared_ptr.
    const auto keep = shared_from_this();
    return (*action_)(this);
}

} // namespace platform
