#include "servers/SdkReply.h"

namespace servers {

SdkReply SdkReply::json(platform::Value value) {
    SdkReply r;
    r.kind_ = Kind::Json;
    r.value_ = std::move(value);
    return r;
}

SdkReply SdkReply::raw(int status, std::string contentType, platform::Bytes body) {
    SdkReply r;
    r.status_ = status;
    r.contentType_ = std::move(contentType);
    r.body_ = std::move(body);
    return r;
}

SdkReply SdkReply::html(int status, std::string body) {
    return raw(status, "text/html; charset=UTF-8", platform::Bytes(body.begin(), body.end()));
}

SdkReply SdkReply::empty(int status) {
    return raw(status, "text/html; charset=UTF-8", {});
}

SdkReply SdkReply::none() {
    SdkReply r;
    r.kind_ = Kind::NoReply;
    return r;
}

SdkReply& SdkReply::after(double seconds) {
    delay_ = seconds;
    return *this;
}

SdkReply& SdkReply::inPieces(std::size_t pieceSize, double pauseSeconds) {
    pieceSize_ = pieceSize;
    piecePause_ = pauseSeconds;
    return *this;
}

} // namespace servers
