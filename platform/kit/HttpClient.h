#pragma once
// The kit's HTTP client: a form-encoded POST of text fields whose reply is JSON. It runs on the
// shared session and calls back on the main queue, exactly once per request.
//
// A reply is a failure when its status is outside 200 to 299, or when it has a body whose media
// type is not "application/json", "text/json" or "text/javascript", or whose JSON cannot be read.
// An accepted reply with an empty body succeeds with nothing. Bodies are never logged.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::kit {

class HttpClient {
public:
    using Success = std::function<void(const std::optional<Value>& reply)>;
    using Failure = std::function<void(const Error& error)>;

    static constexpr double defaultTimeout = 60.0;

    HttpClient() = delete;

    // Each field's value is sent as its text form. A missing callback is skipped.
    static void postForm(const std::string& url, const Dictionary& fields, Success success, Failure failure,
                         double timeout = defaultTimeout);

    // "name=value&name=value" with both sides form-encoded, in key order.
    static std::string formBody(const Dictionary& fields);
};

} // namespace platform::kit
