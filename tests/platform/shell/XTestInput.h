#pragma once
// Pointer clicks and key strokes sent through the X server's test extension, as a person's would
// arrive. Kept apart from the tests because the X headers' macros clash with our names.

#include <gtk/gtk.h>

namespace shelltest {

// A click at (x, y) in the window's coordinates.
void click(GtkWidget* window, double x, double y);
// One key stroke; `symbol` is an X key name ("a", "numbersign", "BackSpace", "Return").
void key(const char* symbol, bool shift = false);
// Wheel notches with the pointer at (x, y) in the window's coordinates; positive: towards the
// user (the content moves up), negative: away.
void wheel(GtkWidget* window, double x, double y, int notches);

} // namespace shelltest
