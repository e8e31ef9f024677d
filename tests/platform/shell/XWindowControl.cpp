/*
 * Acts on windows by plain Xlib requests over a second connection, opened on first use and kept
 * until the process ends. A window must be realized, as its X id comes from its GDK window.
 */
#include "XWindowControl.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace shelltest {

namespace {

Display* manager() {
    static Display* connection = XOpenDisplay(nullptr);
    return connection;
}

Window xid(GtkWidget* window) {
    return gdk_x11_window_get_xid(gtk_widget_get_window(window));
}

} // namespace

void focus(GtkWidget* window) {
    XSetInputFocus(manager(), xid(window), RevertToParent, CurrentTime);
    XFlush(manager());
}

void iconify(GtkWidget* window) {
    XUnmapWindow(manager(), xid(window));
    XFlush(manager());
}

void restore(GtkWidget* window) {
    XMapWindow(manager(), xid(window));
    XFlush(manager());
}

void movePointerAway() {
    Display* d = manager();
    const int screen = DefaultScreen(d);
    // With no source window, the target is an absolute position in the root window.
    XWarpPointer(d, None, RootWindow(d, screen), 0, 0, 0, 0, DisplayWidth(d, screen) - 1,
                 DisplayHeight(d, screen) - 1);
    XFlush(d);
}

} // namespace shelltest
