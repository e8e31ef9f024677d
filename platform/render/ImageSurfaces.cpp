/*
 * Draws an image into a rectangle, either as a solid fill or from a PNG decoded once per path.
 * Decoded surfaces and failed paths are remembered in one process-wide cache until clear() empties
 * both. The cache has no lock, so calls must not overlap between threads.
 */
#include "platform/render/ImageSurfaces.h"

#include "platform/foundation/Log.h"

#include <map>
#include <set>
#include <string>

namespace platform {

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<cairo_surface_t>> surfaces;
    std::set<std::string> failed;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

std::shared_ptr<cairo_surface_t> ImageSurfaces::surface(const std::string& path) {
    Cache& c = cache();
    if (auto found = c.surfaces.find(path); found != c.surfaces.end())
        return found->second;
    // A failed path is not tried again before clear(), so a bad file costs one decode and one log
    // line, not one per drawing.
    if (c.failed.count(path) != 0)
        return nullptr;
    cairo_surface_t* raw = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(raw) != CAIRO_STATUS_SUCCESS) {
        log::write("render: cannot decode image " + path + ": " +
                   cairo_status_to_string(cairo_surface_status(raw)));
        // Cairo returns an error surface rather than null, and it must be released too.
        cairo_surface_destroy(raw);
        c.failed.insert(path);
        return nullptr;
    }
    // A full cache is emptied whole instead of evicting single entries. Surfaces still held by
    // callers live on through their shared_ptr.
    if (c.surfaces.size() >= kCapacity)
        c.surfaces.clear();
    std::shared_ptr<cairo_surface_t> shared(raw, cairo_surface_destroy);
    c.surfaces[path] = shared;
    return shared;
}

void ImageSurfaces::draw(cairo_t* cr, const Image& image, const Rect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (image.fill()) {
        const Color& f = *image.fill();
        cairo_save(cr);
        cairo_set_source_rgba(cr, f.r, f.g, f.b, f.a);
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    const auto pixels = surface(image.source());
    if (!pixels)
        return;
    const int w = cairo_image_surface_get_width(pixels.get());
    const int h = cairo_image_surface_get_height(pixels.get());
    if (w <= 0 || h <= 0)
        return;
    cairo_save(cr);
    // The clip is set before the scaling, while units are still the caller's. It is needed because
    // the padded pattern has no edge and cairo_paint would otherwise fill the whole target.
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr);
    cairo_translate(cr, rect.x(), rect.y());
    // Each axis is stretched on its own, so proportions may change: a 200x100 image in a 50x50
    // rectangle is scaled by 0.25 and 0.5.
    cairo_scale(cr, rect.width() / w, rect.height() / h);
    cairo_set_source_surface(cr, pixels.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Repeats the border pixels outward, so that filtering at the edges does not blend in
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void ImageSurfaces::clear() {
    cache().surfaces.clear();
    cache().failed.clear();
}

} // namespace platform
