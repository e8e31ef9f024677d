#pragma once
// Reads one HTTP/1.x request from the bytes of a connection as they arrive, within the server's
// limits: request line, headers, then a body by Content-Length or in chunks, inflated when its
// Content-Encoding is gzip or deflate. A request that breaks a limit or the protocol fails with
// the status to answer and a reason for the log.

#include "servers/base/HttpRequest.h"
#include "servers/base/HttpServerLimits.h"

#include <string>
#include <string_view>

namespace servers {

class HttpRequestParser {
public:
    enum class State { NeedMore, Complete, Failed };

    explicit HttpRequestParser(const HttpServerLimits& limits) : limits_(limits) {}

    // Takes the next bytes of the connection; once Complete or Failed, further bytes are ignored.
    State feed(std::string_view bytes);
    State state() const { return state_; }

    // The head is read, the body is not yet complete, and the client waits for "100 Continue".
    bool awaitsContinue() const;

    // The request, once Complete.
    const HttpRequest& request() const { return request_; }
    HttpRequest takeRequest() { return std::move(request_); }

    // Once Failed: the status to answer (400, 413, 414, 415, 431, 501, 505) and why.
    int failureStatus() const { return failureStatus_; }
    const std::string& failureReason() const { return failureReason_; }

private:
    State fail(int status, std::string reason);
    State parseHead(std::string_view head);
    State readBody();
    State readChunkedBody();
    State finish(std::string body);

    const HttpServerLimits& limits_;
    State state_ = State::NeedMore;
    std::string buffer_;
    bool headRead_ = false;
    std::size_t bodyStart_ = 0;
    bool chunked_ = false;
    std::size_t contentLength_ = 0;
    bool expectsContinue_ = false;
    HttpRequest request_;
    int failureStatus_ = 0;
    std::string failureReason_;
};

} // namespace servers
