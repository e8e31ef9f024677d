#pragma once
// The head of an HTTP reply: status and header fields. The body travels separately, in pieces.

#include "platform/net/Headers.h"

#include <string>

namespace platform::net {

class Response {
public:
    Response() = default;
    Response(std::string url, int status, Headers headers)
        : url_(std::move(url)), status_(status), headers_(std::move(headers)) {}

    const std::string& url() const { return url_; }
    int status() const { return status_; }
    const Headers& headers() const { return headers_; }

    // The media type of "Content-Type" in lower case, without parameters ("text/html").
    std::string mimeType() const;
    bool isSuccessStatus() const { return status_ >= 200 && status_ <= 299; }

    bool operator==(const Response&) const = default;

private:
    std::string url_;
    int status_ = 0;
    Headers headers_;
};

} // namespace platform::net
