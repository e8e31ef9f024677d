#pragma once
// Finds the real widget behind a web view (a legacy page view or a script-bridged web view whose
// engine is the WebKitGTK engine), so that the shell can place it on screen. The engine owns the
// widget and destroys it with itself wherever it was moved; until it is placed it lives in an
// off-screen toplevel of the engine's.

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
    // The engine's widget when it is not among `taken`, or nullptr (no engine, another engine).
    static GtkWidget* find(const View& view, const std::set<GtkWidget*>& taken);
};

} // namespace platform
