#pragma once
// The stand-in SDK server: HTTP on 127.0.0.1 (an ephemeral port unless one is asked for). It
// decodes each request body by the coding of its path, records the request, asks the handler
// registered for the path and answers in the path's coding. Paths are those after the API root
// ("login/dologin"). A path without a handler gets 404 with an HTML body.
//
// Bodies are never logged: they carry passwords.

#include "servers/SdkReply.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servers {

enum class SdkCoding {
    Coded,    // coded request, coded reply
    GzipJson, // coded request, gzip-compressed JSON reply
    Form,     // form-encoded request, plain JSON reply
};

// The coding the SDK speaks on a path (after the API root).
SdkCoding codingForPath(const std::string& path);

struct SdkServerRequest {
    std::string path; // after the API root
    std::string contentType;
    platform::Bytes body;
    // The decoded fields; nothing when the body could not be decoded.
    std::optional<platform::Dictionary> fields;
};

class SdkServer {
public:
    using Handler = std::function<SdkReply(const SdkServerRequest&)>;

    SdkServer();
    ~SdkServer(); // stops
    SdkServer(const SdkServer&) = delete;
    SdkServer& operator=(const SdkServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; 0 picks a free port. False when the
    // port cannot be bound.
    bool start(int port = 0);
    // Releases every request held back (slow, in pieces or never answered) and stops.
    void stop();

    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:<port>/"
    std::string apiRoot() const; // the base URL followed by "sdkapi/"

    // Registers (or replaces) the handler of a path. Thread-safe.
    void on(const std::string& path, Handler handler);

    // The most recent requests (at most 256), oldest first.
    std::vector<SdkServerRequest> received() const;
    // The last request that reached the path.
    std::optional<SdkServerRequest> lastRequest(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace servers
