#pragma once
// A drawing surface in points: width x height points at `scale` pixels per point, 32-bit RGBA.
// Pixels are read back as colours (for tests) and the whole bitmap can be written as a PNG file
// (atomically: a reader never sees half a file).

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <cairo.h>

#include <memory>
#include <string>

namespace platform {

class Bitmap {
public:
    // Sizes are capped at kMaxPixels pixels per side (larger requests are clamped).
    static constexpr int kMaxPixels = 8192;

    Bitmap(Size size, double scale = 1);

    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // A context that draws in points (the scale applied); the caller destroys it.
    cairo_t* newContext() const;

    // The colour at a point (in points), not premultiplied; clear outside the bitmap.
    Color pixel(Point point) const;
    // Writes a PNG file; false (and *error) when the file cannot be written.
    bool writePng(const std::string& path, std::string* error = nullptr) const;

    cairo_surface_t* surface() const { return surface_.get(); }

private:
    Size size_;
    double scale_;
    std::shared_ptr<cairo_surface_t> surface_;
};

} // namespace platform
