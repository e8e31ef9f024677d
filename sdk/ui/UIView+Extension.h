#pragma once
// Frame shorthands and layer styling on every view. Each setter reads the current frame (or
// centre), replaces one component and writes the whole back, so a change of origin keeps the size
// and a change of size keeps the origin (the view grows to the right and downwards).

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

#include <optional>

namespace UIViewExtension {

double x(const platform::View& view);
void setX(platform::View& view, double x);
double y(const platform::View& view);
void setY(platform::View& view, double y);
double centerX(const platform::View& view);
void setCenterX(platform::View& view, double centerX);
double centerY(const platform::View& view);
void setCenterY(platform::View& view, double centerY);
double width(const platform::View& view);
void setWidth(platform::View& view, double width);
double height(const platform::View& view);
void setHeight(platform::View& view, double height);
platform::Size size(const platform::View& view);
void setSize(platform::View& view, platform::Size size);
platform::Point origin(const platform::View& view);
void setOrigin(platform::View& view, platform::Point origin);

// Border width first, then the colour; no colour leaves the border without one.
void setLayerBorderWidth(platform::View& view, double borderWidth,
                         std::optional<platform::Color> borderColor);
// Also clips the content to the (rounded) bounds.
void setLayerCornerRadius(platform::View& view, double radius);

} // namespace UIViewExtension
