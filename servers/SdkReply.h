#pragma once
// How the stand-in SDK server answers one request: a value that the server writes in the path's
// own coding, or a reply of the loopback server base as it is (exactly the given bytes, or
// nothing at all); either of them late or in pieces.

#include "servers/base/HttpReply.h"

#include "platform/foundation/Value.h"

#include <cstddef>
#include <string>

namespace servers {

class SdkReply {
public:
    enum class Kind {
        Json,   // the path's own coding: coded, gzip JSON (sub-account paths) or plain JSON (form paths)
        Raw,    // exactly the given status, type and bytes
        NoReply // nothing at all: the connection stays open until the client gives up or the server stops
    };

    SdkReply() = default; // an empty 200 reply
    static SdkReply json(platform::Value value);
    static SdkReply raw(int status, std::string contentType, platform::Bytes body);
    static SdkReply html(int status, std::string body);
    static SdkReply empty(int status = 200);
    static SdkReply none();

    // Waits this long before sending anything.
    SdkReply& after(double seconds);
    // Sends the body in pieces of this size with a pause before each piece after the first.
    SdkReply& inPieces(std::size_t pieceSize, double pauseSeconds);

    Kind kind() const { return kind_; }
    int status() const { return http_.status(); }
    const platform::Value& value() const { return value_; }
    // The base's reply: everything but the coded value (a value's reply has status 200 and no
    // body of its own yet), with the delay and the pieces.
    const HttpReply& http() const { return http_; }

private:
    explicit SdkReply(HttpReply http, Kind kind = Kind::Raw) : kind_(kind), http_(std::move(http)) {}

    Kind kind_ = Kind::Raw;
    platform::Value value_;
    HttpReply http_;
};

} // namespace servers
