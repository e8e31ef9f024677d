#pragma once
// What a web view is asked to load: the URL text with its method, headers, time-out and cache
// policy. Also what a navigation decision is shown.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class WebCachePolicy {
    UseProtocolPolicy,        // the platform's default: whatever the response headers allow
    ReloadIgnoringLocalCache, // sent with "Cache-Control: no-cache"
};

struct WebRequest {
    static constexpr double defaultTimeout = 60.0; // seconds

    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers; // in the order they were set
    double timeout = defaultTimeout;
    WebCachePolicy cachePolicy = WebCachePolicy::UseProtocolPolicy;

    WebRequest() = default;
    explicit WebRequest(std::string u) : url(std::move(u)) {}

    // Sets a header, replacing one of the same name (names compare without letter case).
    void setHeader(std::string name, std::string value);
    std::optional<std::string> header(std::string_view name) const;
};

// Why a navigation is about to happen.
enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

} // namespace platform
