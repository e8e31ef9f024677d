#pragma once
// The height a text takes when wrapped at a width in a font, as a label measures it.

#include "platform/gfx/Font.h"

#include <string>

namespace LabelHeight {

double getLabelHeightByWidth(double width, const std::string& title, const platform::Font& font);

} // namespace LabelHeight
