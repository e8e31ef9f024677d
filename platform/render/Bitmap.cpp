/*
 * Wraps a cairo ARGB32 image surface whose size in pixels is the size in points times the scale.
 * Drawing goes through newContext(), which applies the scale; pixel() applies the same scale to
 * read back, and writePng() encodes the surface at its pixel size.
 */
#include "platform/render/Bitmap.h"

#include "platform/foundation/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

int pixels(double points, double scale) {
    // Rounds up so that a partly covered pixel is kept: 10.2 points at scale 2 is 20.4, hence 21.
    // The small subtraction stops rounding noise just above 20 from adding a pixel. NaN, infinite,
    // zero and negative sizes become 1.
    const double n = std::ceil(points * scale - 1e-9);
    if (!std::isfinite(n) || n < 1)
        return 1;
    return static_cast<int>(std::min<double>(n, Bitmap::kMaxPixels));
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// A scale that is zero, negative or not finite becomes 1. size_ keeps the requested size even
// where the pixels are clamped. Copies of a Bitmap share one surface.
Bitmap::Bitmap(Size size, double scale) : size_(size), scale_(scale > 0 && std::isfinite(scale) ? scale : 1) {
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(size.width, scale_),
                                              pixels(size.height, scale_)),
                   cairo_surface_destroy);
}

int Bitmap::pixelWidth() const {
    return cairo_image_surface_get_width(surface_.get());
}

int Bitmap::pixelHeight() const {
    return cairo_image_surface_get_height(surface_.get());
}

cairo_t* Bitmap::newContext() const {
    cairo_t* cr = cairo_create(surface_.get());
    cairo_scale(cr, scale_, scale_);
    return cr;
}

Color Bitmap::pixel(Point point) const {
    const double fx = std::floor(point.x * scale_);
    const double fy = std::floor(point.y * scale_);
    // Written as a negated range test so that NaN coordinates also count as outside.
    if (!(fx >= 0 && fy >= 0 && fx < pixelWidth() && fy < pixelHeight()))
        return Color::clear();
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb = 0;
    const unsigned char* at =
        data + static_cast<std::ptrdiff_t>(fy) * stride + static_cast<std::ptrdiff_t>(fx) * 4;
    std::copy(at, at + 4, reinterpret_cast<unsigned char*>(&argb));
    const double a = ((argb >> 24) & 0xff) / 255.0;
    if (a == 0)
        return Color::clear();
    // Stored channels are premultiplied, so each is divided by alpha: red 64 at alpha 128 gives
    // 0.5. The cap absorbs rounding above 1.
    auto channel = [&](int shift) { return std::min(1.0, ((argb >> shift) & 0xff) / 255.0 / a); };
    return {channel(16), channel(8), channel(0), a};
}

bool Bitmap::writePng(const std::string& path, std::string* error) const {
    std::vector<std::uint8_t> bytes;
    // The PNG is built in memory first, so an encoding failure leaves the target file untouched.
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface_.get(), appendBytes, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = cairo_status_to_string(status);
        return false;
    }
    return AtomicFile::write(path, bytes, 0644, error);
}

} // namespace platform
