/*
 * Fakes pointer and key input through the XTest extension on GDK's own X connection. Pointer
 * positions are turned from window to display coordinates by adding the window's origin. Each
 * function ends by flushing its requests and does not wait for the program to handle them.
 */
#include "XTestInput.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace shelltest {

namespace {

Display* display() {
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

} // namespace

// The window must be realized, since its origin is read from its GDK window.
void click(GtkWidget* window, double x, double y) {
    gint left = 0;
    gint top = 0;
    gdk_window_get_origin(gtk_widget_get_window(window), &left, &top);
    XTestFakeMotionEvent(display(), -1, left + static_cast<int>(x), top + static_cast<int>(y), CurrentTime);
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    XFlush(display());
}

void key(const char* symbol, bool shift) {
    // A key code names a key and not a letter, so "b" gives a capital only while Shift is held
    // around the stroke.
    const KeyCode shiftCode = XKeysymToKeycode(display(), XStringToKeysym("Shift_L"));
    const KeyCode code = XKeysymToKeycode(display(), XStringToKeysym(symbol));
    if (shift)
        XTestFakeKeyEvent(display(), shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display(), shiftCode, False, CurrentTime);
    XFlush(display());
}

void wheel(GtkWidget* window, double x, double y, int notches) {
    gint left = 0;
    gint top = 0;
    gdk_window_get_origin(gtk_widget_get_window(window), &left, &top);
    XTestFakeMotionEvent(display(), -1, left + static_cast<int>(x), top + static_cast<int>(y), CurrentTime);
    const unsigned button = notches > 0 ? 5 : 4; // X's wheel down and up buttons
    // X reports a wheel notch as a button press and release: -2 sends button 4 twice, and 0 only
    // moves the pointer.
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
        XTestFakeButtonEvent(display(), button, True, CurrentTime);
        XTestFakeButtonEvent(display(), button, False, CurrentTime);
    }
    XFlush(display());
}

} // namespace shelltest
