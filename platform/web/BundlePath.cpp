/*
 * Maps a request path to a real file inside a bundle folder, and picks a content type from a file
 * name. resolve works on canonical paths, so the containment check sees where links and ".."
 * really lead. Each failed step gives nothing rather than an error.
 */
#include "platform/web/BundlePath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform::bundlePath {

namespace fs = std::filesystem;

std::optional<std::string> resolve(const std::string& root, std::string_view path) {
    if (root.empty() || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::error_code ec;
    fs::path base = fs::canonical(root, ec);
    if (ec)
        return std::nullopt;
    std::string relative(path);
    // Joining an absolute path would replace the base, so leading slashes go first; "/" alone ends
    // up as index.html.
    while (!relative.empty() && relative.front() == '/')
        relative.erase(relative.begin());
    if (relative.empty())
        relative = "index.html";
    // Accepts a path whose tail does not exist; the regular-file check below refuses it.
    fs::path wanted = fs::weakly_canonical(base / fs::path(relative), ec);
    if (ec)
        return std::nullopt;
    // The canonical form has resolved "..", "." and links: it must still lie inside the folder.
    auto [b, w] = std::mismatch(base.begin(), base.end(), wanted.begin(), wanted.end());
    // Whole components are compared: for base /srv/app, "../app2/x" gives /srv/app2/x, which
    // differs at "app2", so b stops before the end.
    if (b != base.end())
        return std::nullopt;
    auto status = fs::status(wanted, ec);
    if (ec || !fs::is_regular_file(status))
        return std::nullopt;
    auto size = fs::file_size(wanted, ec);
    if (ec || size > maxFileSize)
        return std::nullopt;
    return wanted.string();
}

std::string contentType(std::string_view fileName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> table{{
        {".html", "text/html"},
        {".htm", "text/html"},
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".txt", "text/plain"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".webp", "image/webp"},
        {".wasm", "application/wasm"},
    }};
    // The extension runs from the last dot: "a.min.JS" gives ".js", and a name without a dot falls
    // to the default.
    auto dot = fileName.rfind('.');
    if (dot != std::string_view::npos) {
        std::string ext(fileName.substr(dot));
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [e, type] : table) {
            if (e == ext)
                return std::string(type);
        }
    }
    return "application/octet-stream";
}

} // namespace platform::bundlePath
