/*
 * Looks up a header by name without regard to letter case, taking the first match in the order
 * sent, and builds the content type lookup on it.
 */
#include "servers/base/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace servers {

std::optional<std::string> HttpRequest::header(std::string_view name) const {
    auto sameName = [name](const std::pair<std::string, std::string>& h) {
        return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(), [](char a, char b) {
            // tolower is undefined for negative values, hence the casts.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto it = std::find_if(headers.begin(), headers.end(), sameName);
    if (it == headers.end())
        return std::nullopt;
    return it->second;
}

std::string HttpRequest::contentType() const {
    return header("content-type").value_or("");
}

} // namespace servers
