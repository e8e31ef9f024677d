/*
 * Holds the process-wide side of the web engine: the single GTK start, the shared web context and
 * the folders served under the bundle scheme. The first call of webKitContext starts GTK, creates
 * the context and registers serveBundleRequest, which answers each bundle request from the folder
 * registered for the URL's host. All of it shares one RuntimeState. The data folder must be set
 * before that first call, while folders can be added later because they are looked up per request.
 */
#include "platform/web/webkit/WebKitRuntime.h"

#include "platform/foundation/Log.h"
#include "platform/web/BundlePath.h"
#include "platform/web/webkit/WebKitContext.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace platform {

namespace {
struct RuntimeState {
    std::string dataFolder;
    std::map<std::string, std::string> folders;
    // Tells a start that failed from one not yet tried, so a failure is remembered and logged
    // once.
    bool gtkTried = false;
    bool gtkStarted = false;
    WebKitWebContext* context = nullptr;
};
RuntimeState& state() {
    static RuntimeState s;
    return s;
}

// The request keeps its own copy of the error, so this one is freed here.
void failRequest(WebKitURISchemeRequest* request, const char* why) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void serveBundleRequest(WebKitURISchemeRequest* request, gpointer) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) {
        failRequest(request, "malformed bundle URL");
        return;
    }
    std::string host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
    std::string path = g_uri_get_path(parsed) ? g_uri_get_path(parsed) : ""; // decoded by g_uri_parse
    // Host and path were copied above because the pointers belong to the parsed URI and end with
    // it.
    g_uri_unref(parsed);

    auto folder = state().folders.find(host);
    if (folder == state().folders.end()) {
        failRequest(request, "no bundle folder of that name");
        return;
    }
    auto file = bundlePath::resolve(folder->second, path);
    if (!file) {
        failRequest(request, "no such file in the bundle");
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened fails here, whereas an empty file passes and is served with
    // zero bytes.
    if (!in.good() && !in.eof()) {
        failRequest(request, "bundle file could not be read");
        return;
    }
    // The bytes are copied and the stream holds its own reference to them, so the local string and
    // both references can go once the request has been finished.
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(bytes.size()),
                                     bundlePath::contentType(*file).c_str());
    g_object_unref(stream);
    g_bytes_unref(data);
}
} // namespace

void WebKitRuntime::setDataFolder(const std::string& folder) {
    state().dataFolder = folder;
}

void WebKitRuntime::serveFolder(const std::string& name, const std::string& folder) {
    // A name registered again gets the new folder, and requests that follow use it.
    state().folders[name] = folder;
}

std::string WebKitRuntime::bundleUrl(const std::string& name, const std::string& path) {
    std::string url = std::string(bundleScheme) + "://" + name;
    // The name and path "index.html" and "/index.html" give the same URL; an empty path gives the
    // folder's root, "/".
    if (path.empty() || path.front() != '/')
        url += '/';
    return url + path;
}

bool WebKitRuntime::start() {
    auto& s = state();
    if (!s.gtkTried) {
        s.gtkTried = true;
        s.gtkStarted = gtk_init_check(nullptr, nullptr);
        if (!s.gtkStarted)
            log::write("web: GTK could not start (no display?); the web engine is unavailable");
    }
    return s.gtkStarted;
}

WebKitWebContext* webKitContext() {
    auto& s = state();
    // Returns the existing context, or the null pointer it still holds when GTK could not start.
    if (s.context || !WebKitRuntime::start())
        return s.context;
    WebKitWebsiteDataManager* manager = nullptr;
    if (s.dataFolder.empty()) {
        // With no data folder, cookies, storage and cache stay in memory and end with the process.
        manager = webkit_website_data_manager_new_ephemeral();
    } else {
        std::string data = s.dataFolder + "/web-data";
        std::string cache = s.dataFolder + "/web-cache";
        manager = webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                                  cache.c_str(), nullptr);
    }
    s.context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_register_uri_scheme(s.context, WebKitRuntime::bundleScheme, serveBundleRequest,
                                           nullptr, nullptr);
    // Bundle pages count as a secure origin, so they raise no mixed content warnings inside an
    // HTTPS page, and cross-origin requests to the scheme are allowed.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(s.context);
    webkit_security_manager_register_uri_scheme_as_secure(security, WebKitRuntime::bundleScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, WebKitRuntime::bundleScheme);
    return s.context;
}

} // namespace platform
