#pragma once
// Serving a bundle folder to the web engine: which file a request path names, and its type.
// A path that would leave the folder (through "..", or a link pointing outside) names nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::bundlePath {

// Files above this size are refused rather than read into memory.
inline constexpr std::size_t maxFileSize = 64u * 1024u * 1024u;

// The file under `root` that the URL path `path` (percent-escapes already decoded) names, or
// nothing when it lies outside the folder, is not a regular file, or is too large.
std::optional<std::string> resolve(const std::string& root, std::string_view path);

// The content type by file extension; "application/octet-stream" for one not in the table.
std::string contentType(std::string_view fileName);

} // namespace platform::bundlePath
