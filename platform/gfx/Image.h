#pragma once
// Images by name from a bundle, with their size in points. Nothing is decoded: the size comes
// from the PNG file's header. A missing or unreadable image is nothing (a null pointer), whose
// size is zero (sizeOf).

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class Image {
public:
    // "ZIDEZ.bundle/PV_nav_back" in the main bundle. A name without an extension tries ".png",
    // then "@2x.png" and "@3x.png" (whose sizes in points are the pixel sizes / 2 and / 3).
    // Absolute names and names with ".." parts are refused.
    static std::shared_ptr<Image> named(const std::string& name);
    static std::shared_ptr<Image> named(const std::string& name, const std::string& bundlePath);
    static std::shared_ptr<Image> fromFile(const std::string& path, double scale = 1);
    // An image of one colour (1 x 1 unless told).
    static std::shared_ptr<Image> filled(const Color& color, Size size = {1, 1});

    // The size of an image or zero for nothing.
    static Size sizeOf(const std::shared_ptr<Image>& image) { return image ? image->size() : Size{}; }
    // The pixel size in a PNG file's header; nothing when the file is not a PNG.
    static std::optional<Size> pngPixelSize(const std::string& path);

    Image(std::string source, Size size, double scale, std::optional<Color> fill = std::nullopt)
        : source_(std::move(source)), size_(size), scale_(scale), fill_(fill) {}

    Size size() const { return size_; }
    double scale() const { return scale_; }
    // The file it came from, or "" for a filled image.
    const std::string& source() const { return source_; }
    const std::optional<Color>& fill() const { return fill_; }

private:
    std::string source_;
    Size size_;
    double scale_ = 1;
    std::optional<Color> fill_;
};

} // namespace platform
