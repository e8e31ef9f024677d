/*
 * Copies what the mapped window currently shows into a pixbuf and saves that as a PNG file,
 * leaving the reason in the caller's string when a stage fails.
 */
#include "app/check/ShellPicture.h"

namespace ShellPicture {

bool write(GtkWidget* window, const std::string& path, std::string* error) {
    GdkWindow* surface = window ? gtk_widget_get_window(window) : nullptr;
    if (!surface || !gtk_widget_get_mapped(window)) {
        if (error)
            *error = "the shell's window is not shown";
        return false;
    }
    const int width = gdk_window_get_width(surface);
    const int height = gdk_window_get_height(surface);
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(surface, 0, 0, width, height);
    if (!pixels) {
        if (error)
            *error = "the window's pixels cannot be read";
        return false;
    }
    // Must start null: GdkPixbuf allocates the error only when saving fails, and it is freed here
    // once its message has been copied.
    GError* failure = nullptr;
    const bool ok = gdk_pixbuf_save(pixels, path.c_str(), "png", &failure, nullptr);
    if (!ok && error)
        *error = failure ? failure->message : "cannot write " + path;
    if (failure)
        g_error_free(failure);
    g_object_unref(pixels);
    return ok;
}

} // namespace ShellPicture
