/*
 * Goes from a view to its native GTK widget in two steps, first the engine held by either kind of
 * web view, then the widget if that engine is the WebKit one. Other views and engines yield null.
 */
#include "platform/app/shell/WebWidgets.h"

#include "platform/web/PageView.h"
#include "platform/web/WebView.h"
#include "platform/web/webkit/WebKitEngine.h"

namespace platform {

bool WebWidgets::isWebView(const View& view) {
    return dynamic_cast<const WebView*>(&view) != nullptr || dynamic_cast<const PageView*>(&view) != nullptr;
}

std::shared_ptr<WebEngine> WebWidgets::engineOf(const View& view) {
    if (const auto* web = dynamic_cast<const WebView*>(&view))
        return web->engine();
    if (const auto* page = dynamic_cast<const PageView*>(&view))
        return page->engine();
    return nullptr;
}

GtkWidget* WebWidgets::find(const View& view, const std::set<GtkWidget*>& taken) {
    const auto engine = engineOf(view);
    auto* webkit = dynamic_cast<WebKitEngine*>(engine.get());
    // The cast of a null engine is also null, so this covers both a missing engine and a different
    // one.
    if (!webkit)
        return nullptr;
    GtkWidget* widget = webkit->widget();
    // The pointer carries no ownership. Checking the taken set keeps one widget from being placed
    // for two views.
    return widget && taken.count(widget) == 0 ? widget : nullptr;
}

} // namespace platform
