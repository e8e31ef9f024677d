#pragma once
// A URL request: what to load and how. A plain value; a connection or a data task copies it.

#include "platform/foundation/Value.h"
#include "platform/net/Headers.h"

#include <string>

namespace platform::net {

enum class CachePolicy {
    UseProtocolCachePolicy,
    // Always load from the server. There is no local cache in this layer, so both policies load
    // from the server; the policy is kept so that callers and tests can state and check it.
    ReloadIgnoringLocalCacheData,
};

class Request {
public:
    static constexpr double defaultTimeout = 60.0;

    Request() = default;
    explicit Request(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }

    const std::string& method() const { return method_; }
    void setMethod(std::string method) { method_ = std::move(method); }

    const Headers& headers() const { return headers_; }
    Headers& headers() { return headers_; }
    void setHeader(std::string_view name, std::string_view value) { headers_.set(name, value); }

    const Bytes& body() const { return body_; }
    void setBody(Bytes body) { body_ = std::move(body); }
    void setBody(std::string_view body) { body_.assign(body.begin(), body.end()); }

    // Seconds the whole exchange may take; 0 or less means no limit.
    double timeout() const { return timeout_; }
    void setTimeout(double seconds) { timeout_ = seconds; }

    CachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(CachePolicy policy) { cachePolicy_ = policy; }

    bool operator==(const Request&) const = default;

private:
    std::string url_;
    std::string method_ = "GET";
    Headers headers_;
    Bytes body_;
    double timeout_ = defaultTimeout;
    CachePolicy cachePolicy_ = CachePolicy::UseProtocolCachePolicy;
};

} // namespace platform::net
