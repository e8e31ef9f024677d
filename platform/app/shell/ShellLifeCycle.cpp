/*
 * Two GTK signals on the shell window, the change of its active property and its window state
 * event, are both reduced to one pair of facts, focused and iconified, and passed to the launcher.
 * No state is kept here, so attaching and detaching must name the same handlers and the same null
 * data.
 */
#include "platform/app/shell/ShellLifeCycle.h"

#include "platform/app/AppLauncher.h"

namespace platform {

namespace {

// A window that is not yet realized has no GdkWindow and counts as not iconified.
bool isIconified(GtkWidget* window) {
    GdkWindow* gdk = gtk_widget_get_window(window);
    return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

void onActiveChanged(GtkWidget* window, GParamSpec*, gpointer) {
    AppLauncher::followWindow(gtk_window_is_active(GTK_WINDOW(window)), isIconified(window));
}

gboolean onStateChanged(GtkWidget* window, GdkEventWindowState* event, gpointer) {
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0) {
        const bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        // The iconified flag comes from the event itself, and the window may still report itself
        // active at this moment, so an iconified window is always passed on as unfocused.
        AppLauncher::followWindow(gtk_window_is_active(GTK_WINDOW(window)) && !iconified, iconified);
    }
    // FALSE lets the event's other handlers run.
    return FALSE;
}

} // namespace

void ShellLifeCycle::attach(GtkWidget* window) {
    g_signal_connect(window, "notify::is-active", G_CALLBACK(onActiveChanged), nullptr);
    g_signal_connect(window, "window-state-event", G_CALLBACK(onStateChanged), nullptr);
}

void ShellLifeCycle::detach(GtkWidget* window) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onActiveChanged), nullptr);
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onStateChanged), nullptr);
}

} // namespace platform
