/*
 * Wraps an image button in a bar button item, so that the item can have its own highlighted look
 * and size.
 */
#include "sdk/ui/UIBarButtonItem+Extension.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "sdk/ui/UIView+Extension.h"

namespace UIBarButtonItemExtension {

std::shared_ptr<platform::BarButtonItem> itemWithTarget(const platform::Action& action,
                                                        const std::string& image,
                                                        const std::string& highImage, platform::Size size) {
    auto button = std::make_shared<platform::Button>(platform::ButtonType::Custom);
    button->addTarget(action, platform::ControlEventTouchUpInside);
    button->setBackgroundImage(platform::Image::named(image), platform::ControlStateNormal);
    button->setBackgroundImage(platform::Image::named(highImage), platform::ControlStateHighlighted);
    // Only the width is tested: {0, 30} takes the image's size, while {30, 0} is used as it is.
    // The normal background has to be set before this, because the size is read back from the
    // button.
    if (size.width == 0)
        UIViewExtension::setSize(*button, platform::Image::sizeOf(button->currentBackgroundImage()));
    else
        UIViewExtension::setSize(*button, size);
    return std::make_shared<platform::BarButtonItem>(button);
}

} // namespace UIBarButtonItemExtension
