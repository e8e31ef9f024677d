#pragma once
// What NetWorkManager and DMNNetTool share: a POST of a coded body (DecodeGzipBase64) to the SDK
// server, one record per request in flight, found again by its connection, and exactly one
// callback per request. The two differ only in how they decode the reply. No request is retried
// or cancelled.
//
// Logged: the start banner when a response head arrives, the failure banner and the error. Never
// logged: request or reply bodies (they carry passwords).

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/ConnectionDelegate.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class SdkTransport : public platform::Object, public platform::net::ConnectionDelegate {
public:
    using Success = std::function<void(const std::optional<platform::Value>& reply)>;
    using Failure = std::function<void(const platform::Error& error)>;

    static constexpr double requestTimeout = 10.0;

    // Builds and starts the request at once and returns; later exactly one of the two callbacks
    // runs, once, on the main thread. A missing callback is skipped.
    void POST(const std::string& url, const platform::Dictionary& parameters, Success success,
              Failure failure);

    // Requests in flight.
    std::size_t pendingCount() const { return records_.size(); }

    void connectionReceivedResponse(platform::net::Connection& connection,
                                    const platform::net::Response& response) override;
    void connectionReceivedData(platform::net::Connection& connection, const platform::Bytes& piece) override;
    void connectionFinished(platform::net::Connection& connection) override;
    void connectionFailed(platform::net::Connection& connection, const platform::Error& error) override;

protected:
    SdkTransport() = default;
    virtual std::optional<platform::Value> decode(const platform::Bytes& body) const = 0;

private:
    struct Record {
        Success success;
        Failure failure;
        platform::Bytes received;
        bool oversized = false;
    };
    // Keyed by connection identity; the connection keeps itself alive while it runs.
    std::map<const platform::net::Connection*, Record> records_;
};

// The error as the failure line shows it: domain, code and description.
std::string describeError(const platform::Error& error);
