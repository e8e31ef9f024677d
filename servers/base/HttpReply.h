#pragma once
// How the loopback server answers one request: a status, a type and a body, and, for tests that
// need a bad server, how late and how slowly it is sent, or that nothing is sent at all.

#include "platform/foundation/Value.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace servers {

class HttpReply {
public:
    // Exactly the given status, type and bytes.
    static HttpReply bytes(int status, std::string contentType, std::string body);
    // "text/html; charset=UTF-8".
    static HttpReply html(int status, std::string body);
    // The value as compact JSON, "application/json; charset=utf-8".
    static HttpReply json(const platform::Value& value, int status = 200);
    // No body.
    static HttpReply empty(int status = 200);
    // Nothing at all: the connection stays open until the client gives up, the server stops or
    // the server's longest hold has passed; then it is closed without a reply.
    static HttpReply none();

    // Adds a header (a name other than Content-Type, Content-Length and Connection).
    HttpReply& withHeader(std::string name, std::string value);
    // Waits this long before sending anything.
    HttpReply& after(double seconds);
    // Sends the body in pieces of this size with a pause before each piece after the first.
    HttpReply& inPieces(std::size_t pieceSize, double pauseSeconds);

    bool sendsNothing() const { return none_; }
    int status() const { return status_; }
    const std::string& contentType() const { return contentType_; }
    const std::string& body() const { return body_; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
    double delay() const { return delay_; }
    std::size_t pieceSize() const { return pieceSize_; }
    double piecePause() const { return piecePause_; }

private:
    int status_ = 200;
    std::string contentType_;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    bool none_ = false;
    double delay_ = 0;
    std::size_t pieceSize_ = 0;
    double piecePause_ = 0;
};

} // namespace servers
