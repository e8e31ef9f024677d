#pragma once
// One HTTP request as the loopback server hands it to a handler: complete, within the server's
// limits, its body already inflated when it came with a gzip or deflate Content-Encoding.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace servers {

struct HttpRequest {
    std::string method; // "GET", "POST", "HEAD", ...
    std::string path;   // the target before "?", as sent (not percent-decoded)
    std::string query;  // the target after "?", as sent; "" when there is none
    // Header names in lower case, values without surrounding white space, in the order sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of the name (any letter case); nothing when absent.
    std::optional<std::string> header(std::string_view name) const;
    // The Content-Type header, or "".
    std::string contentType() const;
};

} // namespace servers
