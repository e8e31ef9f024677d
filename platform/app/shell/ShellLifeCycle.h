#pragma once
// The shell window's focus and iconified state become the application's life cycle
// (AppLauncher::followWindow): losing the focus resigns active, iconifying enters the background,
// restoring enters the foreground and taking the focus becomes active, always in the mobile order.

#include <gtk/gtk.h>

namespace platform {

class ShellLifeCycle {
public:
    static void attach(GtkWidget* window);
    // Before the window is destroyed, so that closing it sends no events.
    static void detach(GtkWidget* window);
};

} // namespace platform
