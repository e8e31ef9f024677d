#pragma once
// Finds the real widget behind a web view (a legacy page view or a script-bridged web view whose
// engine is the WebKitGTK engine), so that the shell can place it on screen.
//
// The engine keeps its widget as the only child of an off-screen toplevel of its own. Until the
// engine hands its widget out itself, the widget is found among those toplevels by the page
// address the engine reports; widgets already placed are never picked again. Two fresh web views
// showing the same address could be told apart only by the order in which they are found.

#include <gtk/gtk.h>

#include <memory>
#include <set>

namespace platform {

class View;
class WebEngine;

class WebWidgets {
public:
    static bool isWebView(const View& view);
    static std::shared_ptr<WebEngine> engineOf(const View& view);
    // The engine's widget, still in its off-screen toplevel and not among `taken`, or nullptr.
    static GtkWidget* find(const View& view, const std::set<GtkWidget*>& taken);
};

} // namespace platform
