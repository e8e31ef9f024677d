#pragma once
// How the stand-in SDK server answers one request: what it sends, and how badly.

#include "platform/foundation/Value.h"

#include <cstddef>
#include <optional>
#include <string>

namespace servers {

class SdkReply {
public:
    enum class Kind {
        Json,   // the path's own coding: coded, gzip JSON (sub-account paths) or plain JSON (form paths)
        Raw,    // exactly the given status, type and bytes
        NoReply // nothing at all: the connection stays open until the client gives up or the server stops
    };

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
    int status() const { return status_; }
    const std::string& contentType() const { return contentType_; }
    const platform::Value& value() const { return value_; }
    const platform::Bytes& body() const { return body_; }
    double delay() const { return delay_; }
    std::size_t pieceSize() const { return pieceSize_; }
    double piecePause() const { return piecePause_; }

private:
    Kind kind_ = Kind::Raw;
    int status_ = 200;
    std::string contentType_;
    platform::Value value_;
    platform::Bytes body_;
    double delay_ = 0;
    std::size_t pieceSize_ = 0;
    double piecePause_ = 0;
};

} // namespace servers
