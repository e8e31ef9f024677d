#include "platform/app/shell/WebWidgets.h"

#include "platform/web/PageView.h"
#include "platform/web/WebView.h"
#include "platform/web/webkit/WebKitEngine.h"

#include <webkit2/webkit2.h>

#include <string>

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
    if (!engine || !dynamic_cast<WebKitEngine*>(engine.get()))
        return nullptr;
    const std::string address = engine->url();
    GtkWidget* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* it = toplevels; it && !found; it = it->next) {
        auto* toplevel = static_cast<GtkWidget*>(it->data);
        if (!GTK_IS_OFFSCREEN_WINDOW(toplevel))
            continue;
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(toplevel));
        if (!child || !WEBKIT_IS_WEB_VIEW(child) || taken.count(child) != 0)
            continue;
        const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(child));
        if (address == (uri ? uri : ""))
            found = child;
    }
    g_list_free(toplevels);
    return found;
}

} // namespace platform
