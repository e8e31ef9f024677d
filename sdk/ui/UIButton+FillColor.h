#pragma once
// A button background of one plain colour, per control state.

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <memory>

namespace FillColor {

// Sets a 1 x 1 image of the colour as the button's background image for the state, so the colour
// follows the state like any background image.
void setBackgroundColor(platform::Button& button, const platform::Color& color, std::uint32_t state);
// A 1 x 1 image (scale 1) filled with the colour.
std::shared_ptr<platform::Image> imageWithColor(const platform::Color& color);

} // namespace FillColor
