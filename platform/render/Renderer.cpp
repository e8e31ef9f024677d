/*
 * Walks the layer tree depth first and paints it with cairo, taking the geometry of a layer from
 * its presentation state. The public entry points reset the segment counter, fix one time and hand
 * over to draw, which calls drawSublayers, which calls draw again for the children. Cairo's saved
 * states carry transforms and clips down the tree. The segment counter is shared by the whole walk
 * and moves on at external views, so painting() can change its answer in the middle of a layer.
 * Segments drawn in separate passes fit together when the passes see the same model state and
 * time.
 */
#include "platform/render/Renderer.h"

#include "platform/foundation/Scheduler.h"
#include "platform/gfx/Layer.h"
#include "platform/gfx/ReplicatorLayer.h"
#include "platform/render/Presentation.h"
#include "platform/render/ViewPainter.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    // Limited to half the shorter side so the corners cannot overlap: a 100 x 20 box with radius
    // 30 gets 10.
    radius = std::min(radius, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    constexpr double pi = std::numbers::pi;
    // Without a new sub-path, the first arc would be joined by a line to any current point. The
    // arcs then run clockwise from the top right, and cairo adds the straight edges between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// The 2-D part of a layer transform; false when it flattens the layer.
bool toMatrix(const Transform3D& t, cairo_matrix_t& m) {
    cairo_matrix_init(&m, t.m[0], t.m[1], t.m[4], t.m[5], t.m[12], t.m[13]);
    const double det = m.xx * m.yy - m.xy * m.yx;
    // Cairo puts a context into a lasting error state when given a singular matrix, so callers
    // must test this result before using m.
    return std::isfinite(det) && std::abs(det) > 1e-9;
}

// The layer of a view is drawn with the view's content; other layers have none.
const View* viewOf(const Layer& layer, std::shared_ptr<Object>& keep) {
    // The returned pointer is raw; keep holds the owner alive and must outlive its use.
    keep = layer.owner();
    const auto* view = dynamic_cast<const View*>(keep.get());
    // An owner may have further layers, so the view counts only for the layer that is its own.
    return view && view->layer().get() == &layer ? view : nullptr;
}

// All four corners are mapped because a rotated rectangle's extremes need not lie at two opposite
// ones.
Rect deviceBox(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double xs[4] = {x0, x1, x1, x0};
    double ys[4] = {y0, y0, y1, y1};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

double Renderer::timeNow() const {
    return options_.time ? *options_.time : Scheduler::main().now();
}

std::vector<std::shared_ptr<Window>> Renderer::visibleWindows() {
    std::vector<std::shared_ptr<Window>> out;
    for (const auto& window : Application::shared()->windows())
        if (window && window->isVisible())
            out.push_back(window);
    return out;
}

void Renderer::drawWindow(cairo_t* cr, const Window& window) {
    segment_ = 0;
    const Rect frame = window.frame();
    cairo_save(cr);
    cairo_translate(cr, -frame.x(), -frame.y());
    draw(cr, *window.layer(), timeNow(), 1);
    cairo_restore(cr);
}

void Renderer::drawScreen(cairo_t* cr) {
    segment_ = 0;
    // The counter is 0 here, so black goes into segment 0 or a full drawing. Later segments keep
    // their background and can lie over other content.
    if (painting()) {
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Read once, so that all windows show the same moment.
    const double time = timeNow();
    for (const auto& window : visibleWindows())
        draw(cr, *window->layer(), time, 1);
}

void Renderer::drawLayer(cairo_t* cr, const Layer& layer) {
    segment_ = 0;
    draw(cr, layer, timeNow(), 1);
}

void Renderer::draw(cairo_t* cr, const Layer& layer, double time, double alpha) {
    if (layer.isHidden())
        return;
    const LayerState s = Presentation::of(layer, time);
    if (s.opacity <= 0.001)
        return;
    cairo_matrix_t transform;
    if (!toMatrix(s.transform, transform))
        return;

    std::shared_ptr<Object> keep;
    const View* view = viewOf(layer, keep);
    const Rect& b = s.bounds;
    // The anchor is a fraction of the bounds: (0.5, 0.5) in a 200 x 100 box at the origin is (100,
    // 50).
    const Point anchor{b.x() + s.anchorPoint.x * b.width(), b.y() + s.anchorPoint.y * b.height()};

    cairo_save(cr);
    // Cairo applies the last call first: the anchor moves to the origin, the transform acts about
    // it, and the result lands on the position.
    cairo_translate(cr, s.position.x, s.position.y);
    cairo_transform(cr, &transform);
    cairo_translate(cr, -anchor.x, -anchor.y);
    // Reported with external views and never used for painting here; drawn layers get their
    // opacity from the groups below, so applying it as well would count it twice.
    const double groupAlpha = alpha * s.opacity;

    if (view && options_.isExternal && options_.isExternal(*view)) {
        if (options_.externals) {
            // Taken before any clip of this layer, so it reflects the ancestors alone. The extents
            // are in user space and need the same mapping as the bounds.
            double x0, y0, x1, y1;
            cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
            options_.externals->push_back({std::static_pointer_cast<View>(keep),
                                           deviceBox(cr, b.minX(), b.minY(), b.maxX(), b.maxY()),
                                           deviceBox(cr, x0, y0, x1, y1), segment_, groupAlpha});
        }
        // Counted even when nobody collects externals, so the numbering stays equal between
        // passes. The view's sublayers already belong to the next segment.
        ++segment_;
        drawSublayers(cr, layer, anchor, time, groupAlpha);
        cairo_restore(cr);
        return;
    }

    const bool group = s.opacity < 1;
    // Drawing into a group first lets overlapping parts cover each other at full strength before
    // the opacity is applied once.
    if (group)
        cairo_push_group(cr);

    const double radius = layer.cornerRadius();
    if (painting() && s.backgroundColor && s.backgroundColor->a > 0) {
        const Color& c = *s.backgroundColor;
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        roundedRect(cr, b, radius);
        cairo_fill(cr);
    }
    cairo_save(cr);
    // Set even when this segment is not painted, because sublayers may fall into a later segment
    // and external views report this clip.
    if (layer.masksToBounds()) {
        roundedRect(cr, b, radius);
        cairo_clip(cr);
    }
    if (view && painting())
        ViewPainter::drawContent(cr, *view, b, time);
    drawSublayers(cr, layer, anchor, time, groupAlpha);
    cairo_restore(cr);

    // Asked again after the sublayers: an external view among them moves the border to a later
    // segment than the background.
    if (painting() && layer.borderWidth() > 0 && layer.borderColor() && layer.borderColor()->a > 0) {
        const Color c = *layer.borderColor();
        const double w = layer.borderWidth();
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr, w);
        // A stroke is centred on its path, so the inset keeps it within the bounds. Width 4 and
        // corner radius 10 give a path radius of 8 and an outer edge of 10.
        roundedRect(cr, b.insetBy(w / 2, w / 2), std::max(0.0, radius - w / 2));
        cairo_stroke(cr);
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, s.opacity);
    }
    cairo_restore(cr);
}

void Renderer::drawSublayers(cairo_t* cr, const Layer& layer, Point anchor, double time, double alpha) {
    // Copy: drawing only reads, but a sublayer list must not change under the loop.
    const auto sublayers = layer.sublayers();
    const auto* replicator = dynamic_cast<const ReplicatorLayer*>(&layer);
    if (!replicator) {
        for (const auto& sublayer : sublayers)
            if (sublayer)
                draw(cr, *sublayer, time, alpha);
        return;
    }
    cairo_matrix_t step;
    const bool invertible = toMatrix(replicator->instanceTransform(), step);
    cairo_save(cr);
    for (int i = 0; i < replicator->instanceCount(); ++i) {
        if (i > 0) {
            // A flattening step leaves just the first instance, which is drawn without it.
            if (!invertible)
                break;
            // The steps accumulate within the one saved state: with a step of 10 to the right,
            // instance 3 lies 30 to the right.
            cairo_translate(cr, anchor.x, anchor.y);
            cairo_transform(cr, &step);
            cairo_translate(cr, -anchor.x, -anchor.y);
        }
        // An earlier time makes an instance lag: with delay 0.1, instance 3 shows the animations
        // as they were 0.3 before.
        const double instanceTime = time - i * replicator->instanceDelay();
        for (const auto& sublayer : sublayers)
            if (sublayer)
                draw(cr, *sublayer, instanceTime, alpha);
    }
    cairo_restore(cr);
}

} // namespace platform
