#pragma once
// The process-wide part of the WebKitGTK engine: GTK start-up, the one web context with its data
// and cache folders, and the "bundle" URI scheme that serves bundle folders to pages.
//
// Bundle URLs: bundle://<name>/<path> serves <path> from the folder registered under <name>.
// The scheme is registered secure and CORS-enabled, so a page can fetch() its own files (plain
// file URLs cannot).

#include <string>

namespace platform {

class WebKitRuntime {
public:
    static constexpr const char* bundleScheme = "bundle";

    // Where the engine keeps its data and cache (two sub-folders, "web-data" and "web-cache").
    // Must be set before the first engine is made; unset, nothing is kept on disk.
    static void setDataFolder(const std::string& folder);
    // Serves `folder` as bundle://<name>/. Later calls with the same name replace the folder.
    static void serveFolder(const std::string& name, const std::string& folder);
    static std::string bundleUrl(const std::string& name, const std::string& path);

    // Starts GTK once; false (with a log line) when there is no display.
    static bool start();
};

} // namespace platform
