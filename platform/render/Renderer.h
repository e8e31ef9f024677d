#pragma once
// Draws view trees with cairo: each layer at its presentation geometry (position, bounds, anchor
// point and transform at the drawing's time), its background (rounded by the corner radius), the
// view's content, its sublayers (clipped to the rounded bounds when the layer masks to bounds)
// and its border on top. Hidden layers and layers with no opacity are skipped; an opacity below 1
// applies to the layer and everything above it as a group. A replicator layer draws its sublayers
// once per instance, each further transformed about the replicator's anchor point and running
// the instance delay later. A transform that flattens a layer (scale 0) draws nothing of it.
//
// Composition with views drawn by someone else (the desktop shell's web views): views for which
// `isExternal` says yes are not drawn; the drawing is cut into segments at them, segment 0 below
// the first external view in drawing order, segment 1 above it, and so on, so that the other
// drawer's widgets can sit between the segments. Each external view met is reported with its
// place and its ancestors' clip in the drawing's device coordinates.
//
// The model is only read.

#include "platform/gfx/Geometry.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Layer;
class View;
class Window;

class Renderer {
public:
    struct External {
        std::shared_ptr<View> view;
        Rect frame;   // the view's bounds in device coordinates (bounding box)
        Rect clip;    // what its clipping ancestors leave of the drawing, device coordinates
        int segment;  // the segment below it; it sits between this one and the next
        double alpha; // the product of its and its ancestors' opacities
    };

    struct Options {
        // The moment drawn, on the scheduler's clock; unset: now.
        std::optional<double> time;
        std::function<bool(const View&)> isExternal;
        // The segment to draw; -1 draws everything.
        int segment = -1;
        // Receives every external view met (in drawing order), when set.
        std::vector<External>* externals = nullptr;
    };

    Renderer() = default;
    explicit Renderer(Options options) : options_(std::move(options)) {}

    // The window with the top-left of its frame at (0, 0).
    void drawWindow(cairo_t* cr, const Window& window);
    // Every visible window, back to front by level, at its place on the screen, over black.
    void drawScreen(cairo_t* cr);
    // One layer in its superlayer's coordinates.
    void drawLayer(cairo_t* cr, const Layer& layer);

    // The windows drawScreen draws, back to front.
    static std::vector<std::shared_ptr<Window>> visibleWindows();

private:
    void draw(cairo_t* cr, const Layer& layer, double time, double alpha);
    void drawSublayers(cairo_t* cr, const Layer& layer, Point anchor, double time, double alpha);
    bool painting() const { return options_.segment < 0 || segment_ == options_.segment; }
    double timeNow() const;

    Options options_;
    int segment_ = 0;
};

} // namespace platform
