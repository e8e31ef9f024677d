/*
 * Runs coded POST requests and turns the events of a connection into one callback. POST starts the
 * connection and files a record under its address; arriving pieces gather in that record, and the
 * finish or the failure takes it out and calls back. Events for a connection without a record do
 * nothing beyond the start banner, so a second end event cannot call back twice.
 */
#include "sdk/core/SdkTransport.h"

#include "platform/foundation/Log.h"
#include "platform/net/Connection.h"
#include "sdk/core/DecodeGzipBase64.h"
#include "sdk/core/GzipCodec.h"

namespace {
// A compressed reply longer than this cannot inflate within the coder's cap, so what comes after
// is not kept.
constexpr std::size_t maxReplyBytes = GzipCodec::maxInflatedBytes + std::size_t{64} * 1024;
} // namespace

std::string describeError(const platform::Error& error) {
    return "Error Domain=" + error.domain() + " Code=" + std::to_string(error.code()) + " \"" +
           error.description() + "\"";
}

void SdkTransport::POST(const std::string& url, const platform::Dictionary& parameters, Success success,
                        Failure failure) {
    platform::net::Request request(url);
    request.setMethod("POST");
    request.setHeader("Content-Type", "text/html");
    // Parameters that cannot be coded do not stop the request: it goes out with an empty body.
    request.setBody(DecodeGzipBase64::codingJSON(parameters).value_or(platform::Bytes{}));
    request.setTimeout(requestTimeout);
    request.setCachePolicy(platform::net::CachePolicy::ReloadIgnoringLocalCacheData);

    // shared_from_this() needs this object to be owned by a shared_ptr, so a transport must not
    // live on the stack.
    auto connection = platform::net::Connection::start(
        std::move(request), std::static_pointer_cast<SdkTransport>(shared_from_this()));
    // The record exists only once start() has returned; an event delivered before that would find
    // no record and be dropped.
    records_[connection.get()] = Record{std::move(success), std::move(failure), {}, false};
}

void SdkTransport::connectionReceivedResponse(platform::net::Connection&, const platform::net::Response&) {
    // The status is not looked at: an error page goes on to decoding like any body.
    platform::log::write("*********************请求开始*********************");
}

void SdkTransport::connectionReceivedData(platform::net::Connection& connection,
                                          const platform::Bytes& piece) {
    auto it = records_.find(&connection);
    if (it == records_.end() || it->second.oversized)
        return;
    auto& received = it->second.received;
    // A total of exactly maxReplyBytes is still kept. One byte more marks the record and frees its
    // buffer, and the test above then ignores later pieces.
    if (received.size() + piece.size() > maxReplyBytes) {
        it->second.oversized = true;
        received.clear();
        received.shrink_to_fit();
        return;
    }
    received.insert(received.end(), piece.begin(), piece.end());
}

void SdkTransport::connectionFinished(platform::net::Connection& connection) {
    auto it = records_.find(&connection);
    if (it == records_.end())
        return;
    // The record leaves the map before the callback runs, so the callback can call POST again and
    // pendingCount() no longer counts this request.
    Record record = std::move(it->second);
    records_.erase(it);
    std::optional<platform::Value> reply;
    // An oversized reply is not a failure: the success callback runs with no value, just as for a
    // body that does not decode.
    if (!record.oversized)
        reply = decode(record.received);
    if (record.success)
        record.success(reply);
}

void SdkTransport::connectionFailed(platform::net::Connection& connection, const platform::Error& error) {
    auto it = records_.find(&connection);
    if (it == records_.end())
        return;
    // Same order as in connectionFinished; pieces received before the failure go away with the
    // record.
    Record record = std::move(it->second);
    records_.erase(it);
    platform::log::write("***********************请求失败**************");
    platform::log::write("失败信息: " + describeError(error));
    if (record.failure)
        record.failure(error);
}
