#pragma once
// Decoded images for drawing. An image of the layer is a PNG file (or a colour); its pixels are
// decoded here on first use and kept by file path. At most kCapacity files are kept; when full
// the cache is emptied (screens use a few dozen images). A file that cannot be decoded draws as
// nothing, with one log line per file.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cairo.h>

#include <memory>

namespace platform {

class ImageSurfaces {
public:
    static constexpr std::size_t kCapacity = 256;

    // Draws the image stretched to `rect`. Nothing for a null image or an undecodable file.
    static void draw(cairo_t* cr, const Image& image, const Rect& rect);
    // The decoded pixels of a file (shared with the cache), or nullptr.
    static std::shared_ptr<cairo_surface_t> surface(const std::string& path);
    static void clear();
};

} // namespace platform
