#pragma once
// The stand-in SDK server: the SDK protocol on the loopback server base (127.0.0.1, an ephemeral
// port unless one is asked for, with the base's limits on every client). It decodes each POST
// under "/sdkapi/" by the coding of its path, keeps a bounded summary of the request, asks the
// handler registered for the path and answers in the path's coding. Paths are those after the
// API root ("login/dologin"). A path without a handler gets 404 with an HTML body. Web pages are
// registered on the base itself (`http()`).
//
// Bodies are never logged: they carry passwords.

#include "servers/SdkReply.h"
#include "servers/base/LoopbackHttpServer.h"

#include "platform/foundation/Value.h"

#include <cstddef>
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
    platform::Bytes body; // given to the handler; never kept afterwards
    // The decoded fields; nothing when the body could not be decoded.
    std::optional<platform::Dictionary> fields;
};

class SdkServer {
public:
    using Handler = std::function<SdkReply(const SdkServerRequest&)>;

    explicit SdkServer(HttpServerLimits limits = {});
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

    // The server base: web pages, the log, request summaries of every path.
    LoopbackHttpServer& http();
    // One line per request and refusal (never a body or query). Silent until set; set it
    // before start().
    void setLog(LoopbackHttpServer::Log log);

    // The most recent API requests (at most 256), oldest first: path, type and decoded fields
    // (at most 64 fields, each value cut at 256 bytes), never the body.
    std::vector<SdkServerRequest> received() const;
    // The last request that reached the path.
    std::optional<SdkServerRequest> lastRequest(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace servers
