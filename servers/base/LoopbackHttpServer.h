#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the stand-in servers: a given or ephemeral port,
// handlers by method and path, static folders, bounded request summaries and a log line per
// request, and the limits of HttpServerLimits on every client. One request per connection.
//
// One thread accepts and reads all connections until their requests are complete (so a slow
// client holds no handler thread); a pool of worker threads runs the handlers and sends the
// replies. Handlers run on those worker threads, several at once.
//
// Routing: an exact path of the method first, then the longest registered prefix of the method,
// then a static folder; a GET route answers HEAD too. A path known under another method gets 405,
// any other path 404. A handler that throws gets 500. Bodies and queries are never logged.

#include "servers/base/HttpReply.h"
#include "servers/base/HttpRequest.h"
#include "servers/base/HttpServerLimits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace servers {

// What is kept of one answered request: never its body, query or headers.
struct RequestSummary {
    std::string method;
    std::string path;
    int status = 0;
    std::size_t bodyBytes = 0;  // as received (after inflation)
    std::size_t replyBytes = 0; // the reply body
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    using Log = std::function<void(std::string_view line)>;

    explicit LoopbackHttpServer(HttpServerLimits limits = {});
    ~LoopbackHttpServer(); // stops
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Binds 127.0.0.1 (0 picks a free port) and serves until stop(). False when the port cannot
    // be bound (the reason goes to the log). Starting a started server does nothing.
    bool start(int port = 0);
    // Stops accepting, releases every held or delayed reply, lets running handlers finish, closes
    // every connection and joins the threads. The server may be started again.
    void stop();
    bool running() const;

    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:<port>/"

    // Registers (or replaces) a handler. Thread-safe; may be called while serving.
    void handle(const std::string& method, const std::string& path, Handler handler);
    // For every path that starts with the prefix (the longest registered prefix wins).
    void handlePrefix(const std::string& method, const std::string& prefix, Handler handler);
    // GET and HEAD of "<prefix><file>" answer the file under the folder (no "..", no hidden
    // names, regular files only), typed by its extension.
    void serveFolder(const std::string& prefix, const std::string& folder);

    // One line per request ("GET /path 200 1234 bytes") and per refusal with its reason. Silent
    // until set. Set it before start().
    void setLog(Log log);
    const HttpServerLimits& limits() const;

    // The most recent answered requests (at most limits().summaryLimit), oldest first.
    std::vector<RequestSummary> summaries() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace servers
