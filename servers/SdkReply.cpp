/*
 * Builds the kinds of SDK reply on top of HttpReply, and passes delay and piecewise sending on to
 * it.
 */
#include "servers/SdkReply.h"

namespace servers {

SdkReply SdkReply::json(platform::Value value) {
    SdkReply r(HttpReply::empty(), Kind::Json);
    r.value_ = std::move(value);
    return r;
}

// Copies the body by its range, so zero bytes inside it are kept.
SdkReply SdkReply::raw(int status, std::string contentType, platform::Bytes body) {
    return SdkReply(HttpReply::bytes(status, std::move(contentType), std::string(body.begin(), body.end())));
}

SdkReply SdkReply::html(int status, std::string body) {
    return SdkReply(HttpReply::html(status, std::move(body)));
}

SdkReply SdkReply::empty(int status) {
    return SdkReply(HttpReply::empty(status));
}

// Sets the kind as well as the empty-handed HttpReply, so that kind() tells this reply from a raw
// one.
SdkReply SdkReply::none() {
    return SdkReply(HttpReply::none(), Kind::NoReply);
}

SdkReply& SdkReply::after(double seconds) {
    http_.after(seconds);
    return *this;
}

SdkReply& SdkReply::inPieces(std::size_t pieceSize, double pauseSeconds) {
    http_.inPieces(pieceSize, pauseSeconds);
    return *this;
}

} // namespace servers
