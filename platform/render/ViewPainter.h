#pragma once
// The content of one view, drawn in its own coordinates above its background and below its
// subviews: images, text, the field's caret and clear button, the spinner, the blur's darkening.
// Plain views have no content. Button titles and images are subviews (label, image view) and
// draw as such; a button's own content is its background image.

#include "platform/gfx/Geometry.h"

#include <cairo.h>

namespace platform {

class View;

class ViewPainter {
public:
    // Colours the layer uses where the model leaves them open.
    static constexpr double kPlaceholderGray = 0.7;

    static void drawContent(cairo_t* cr, const View& view, const Rect& bounds, double time);
};

} // namespace platform
