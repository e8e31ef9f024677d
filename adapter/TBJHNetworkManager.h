#pragma once
// The aggregation server's transport: a form-encoded POST on the shared URL session with a JSON
// reply, and a GET form. Class methods only; no state: every request runs on its own data task
// and ends in exactly one call of success or failure. Nothing is queued, limited, cancelled or
// retried.
//
// POST: "Content-Type" "application/x-www-form-urlencoded", "Content-Length" the body's bytes,
// time-out kTimeout. Whatever the HTTP status, a reply with a body goes to success, decoded as
// JSON (nothing when it is not JSON). A transport error shows its fixed text
// (showErrorInfoWithStatusCode) as an error toast and goes to failure with the same text. Both
// callbacks run on the URL session's own queue, NOT on the main queue: the caller moves to the
// main queue itself before it touches its state.
//
// Nothing is logged here: bodies carry tokens and signs.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TBJHNetworkManager : public platform::Object {
public:
    using Success = std::function<void(const std::optional<platform::Value>& reply)>;
    using Failure = std::function<void(const std::string& error)>;

    static constexpr double kTimeout = 3.0;

    TBJHNetworkManager() = delete;

    // Starts the request and returns at once. A missing callback is skipped.
    static void PostWithURL(const std::string& url, const platform::Dictionary& params, Success success,
                            Failure failure);
    // The URL followed directly by the body text of the map (nothing in between), percent-encoded
    // as a query allows; no toast on failure; both callbacks on the main queue.
    static void getWithURL(const std::string& url, const platform::Dictionary& params, Success success,
                           Failure failure);

    // "name=value&" for every field, both sides form-encoded, the "&" after the last field kept;
    // values as their text forms. An empty map gives the empty text.
    static std::string dealWithParam(const platform::Dictionary& params);
    // The fixed user text of an error code (URL-loading codes, and the HTTP rows 500 and 401);
    // nothing for 401.
    static std::optional<std::string> showErrorInfoWithStatusCode(std::int64_t code);
};
