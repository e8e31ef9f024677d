/*
 * Renders a window or the screen into a new bitmap through a temporary Renderer, and optionally
 * passes that bitmap on to be written as PNG. The renderer's segment and external options stay at
 * their defaults, so everything is drawn in one pass.
 */
#include "platform/render/Snapshot.h"

#include "platform/foundation/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

bool write(const Bitmap& bitmap, const std::string& path, std::string* error) {
    std::string why;
    if (bitmap.writePng(path, &why))
        return true;
    // Failures are logged whether or not the caller wants the reason; on success *error is left
    // untouched.
    log::write("render: cannot write snapshot " + path + ": " + why);
    if (error)
        *error = why;
    return false;
}

} // namespace

Bitmap Snapshot::ofWindow(const Window& window, double scale, std::optional<double> time) {
    Bitmap bitmap(window.frame().size, scale);
    cairo_t* cr = bitmap.newContext();
    Renderer::Options options;
    options.time = time;
    Renderer(options).drawWindow(cr, window);
    // The context belongs to this function and is released before the bitmap is handed out.
    cairo_destroy(cr);
    return bitmap;
}

Bitmap Snapshot::ofScreen(double scale, std::optional<double> time) {
    Bitmap bitmap(Screen::main().bounds().size, scale);
    cairo_t* cr = bitmap.newContext();
    Renderer::Options options;
    options.time = time;
    Renderer(options).drawScreen(cr);
    cairo_destroy(cr);
    return bitmap;
}

bool Snapshot::writeWindow(const Window& window, const std::string& path, double scale, std::string* error) {
    // No time is passed, so files show the scheduler's current moment.
    return write(ofWindow(window, scale), path, error);
}

bool Snapshot::writeScreen(const std::string& path, double scale, std::string* error) {
    return write(ofScreen(scale), path, error);
}

} // namespace platform
