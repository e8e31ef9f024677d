/*
 * Turns a request path into a reply holding one file of a folder. The path is decoded and its text
 * checked segment by segment; then links are resolved on disk and the real locations compared, all
 * before the file is read. Each refusal gives the same 404 page. A file that passes is read whole
 * into memory and typed by its extension.
 */
#include "servers/base/StaticFiles.h"

#include "platform/foundation/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace servers {

namespace {

// Bounds the memory one reply takes, as the file is not streamed.
constexpr std::uintmax_t maxFileBytes = 64ull * 1024 * 1024;

HttpReply notFound() {
    return HttpReply::html(404, "<html><head><meta charset=\"utf-8\"><title>404</title></head>"
                                "<body><h1>404 Not Found</h1></body></html>");
}

} // namespace

std::string StaticFiles::typeOf(const std::string& fileName) {
    static const std::map<std::string, std::string> types{
        {".html", "text/html; charset=UTF-8"},
        {".htm", "text/html; charset=UTF-8"},
        {".css", "text/css; charset=UTF-8"},
        {".js", "text/javascript; charset=UTF-8"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=UTF-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".wasm", "application/wasm"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
    };
    // Only the last extension counts: "Logo.PNG" gives ".PNG", looked up as ".png". A name without
    // one falls through to the default type.
    const std::string extension = std::filesystem::path(fileName).extension().string();
    std::string lowered;
    for (char c : extension)
        lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = types.find(lowered);
    return it == types.end() ? "application/octet-stream" : it->second;
}

HttpReply StaticFiles::answer(const std::string& folder, const std::string& pathInFolder) {
    // Decoding comes before the checks, so "%2e%2e/x" is judged as "../x".
    std::string relative = platform::text::percentDecode(pathInFolder);
    if (relative.empty() || relative.back() == '/')
        relative += "index.html";
    // A leading '/' would make the path join below drop the folder altogether, and a NUL would cut
    // the name short in system calls.
    if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos ||
        relative.front() == '/')
        return notFound();
    std::size_t start = 0;
    // "css/a.css" yields "css", then "a.css", where no further '/' ends the loop. "a//b" yields an
    // empty segment and is refused.
    while (start <= relative.size()) {
        const std::size_t end = relative.find('/', start);
        const std::string segment = relative.substr(start, end == std::string::npos ? end : end - start);
        // The leading dot covers ".", ".." and hidden names in one test.
        if (segment.empty() || segment.front() == '.')
            return notFound();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::path(folder) / relative;
    if (!std::filesystem::is_regular_file(file, error))
        return notFound();
    // A link inside the folder may not lead out of it.
    const auto root = std::filesystem::canonical(folder, error);
    const auto real = std::filesystem::canonical(file, error);
    // Compares whole path components: with the root /srv/site, the file /srv/site2/a differs at
    // "site2", although a plain string prefix would match.
    if (error || std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end())
        return notFound();
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > maxFileBytes)
        return notFound();
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators leave the stream's state alone, so this catches a file that could not
    // be opened.
    if (!in.good() && !in.eof())
        return notFound();
    return HttpReply::bytes(200, typeOf(file.filename().string()), std::move(bytes));
}

} // namespace servers
