/*
 * Builds reply descriptions; nothing is sent here. A factory sets the status, type and body, then
 * the chained setters adjust that same object and return it by reference.
 */
#include "servers/base/HttpReply.h"

#include "platform/foundation/Json.h"

namespace servers {

HttpReply HttpReply::bytes(int status, std::string contentType, std::string body) {
    HttpReply r;
    r.status_ = status;
    r.contentType_ = std::move(contentType);
    r.body_ = std::move(body);
    return r;
}

HttpReply HttpReply::html(int status, std::string body) {
    return bytes(status, "text/html; charset=UTF-8", std::move(body));
}

HttpReply HttpReply::json(const platform::Value& value, int status) {
    // A value that cannot be written as JSON is sent as the text "null", with the status
    // unchanged.
    return bytes(
        status, "application/json; charset=utf-8",
        platform::json::write(value, platform::json::Format::CompactUnescapedSlashes).value_or("null"));
}

HttpReply HttpReply::empty(int status) {
    return bytes(status, "text/html; charset=UTF-8", {});
}

HttpReply HttpReply::none() {
    HttpReply r;
    // The status keeps its default of 200, so sendsNothing has to be consulted before it.
    r.none_ = true;
    return r;
}

HttpReply& HttpReply::withHeader(std::string name, std::string value) {
    // Appends without replacing, so a name added twice is kept twice, in order.
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpReply& HttpReply::after(double seconds) {
    delay_ = seconds;
    return *this;
}

HttpReply& HttpReply::inPieces(std::size_t pieceSize, double pauseSeconds) {
    pieceSize_ = pieceSize;
    piecePause_ = pauseSeconds;
    return *this;
}

} // namespace servers
