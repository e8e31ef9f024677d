#pragma once
// What a window manager does to a window, done through a connection of its own to the X server
// (Xvfb runs none): give a window the keyboard focus, iconify it (unmap), restore it (map).

#include <gtk/gtk.h>

namespace shelltest {

void focus(GtkWidget* window);
void iconify(GtkWidget* window);
void restore(GtkWidget* window);
// The pointer to the screen's far corner, off every window (focus that follows the pointer
// cannot move then).
void movePointerAway();

} // namespace shelltest
