/*
 * Turns a plain colour into a tiny image, so that it can serve as a button's per-state background.
 */
#include "sdk/ui/UIButton+FillColor.h"

namespace FillColor {

void setBackgroundColor(platform::Button& button, const platform::Color& color, std::uint32_t state) {
    button.setBackgroundImage(imageWithColor(color), state);
}

std::shared_ptr<platform::Image> imageWithColor(const platform::Color& color) {
    return platform::Image::filled(color, {1, 1});
}

} // namespace FillColor
