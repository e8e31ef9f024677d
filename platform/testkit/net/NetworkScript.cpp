/*
 * Swaps the process's network backend for a scripted one and turns short test calls into backend
 * steps. Requests are looked up by start order through exchanges(), which yields the transfer id
 * that the reply functions take. The text and JSON replies narrow down to reply(), while
 * replyInPieces() drives the respond, send and finish steps itself.
 */
#include "platform/testkit/net/NetworkScript.h"

#include "platform/foundation/Json.h"

#include <algorithm>

namespace platform::testkit {

NetworkScript::NetworkScript()
    : backend_(std::make_shared<net::ScriptedBackend>()), previous_(net::Backend::install(backend_)) {}

NetworkScript::~NetworkScript() {
    // Scripts that overlap must end in reverse order of creation, or an older backend would be put
    // back over a newer one.
    net::Backend::install(previous_);
}

net::TransferId NetworkScript::id(std::size_t index) const {
    auto all = backend_->exchanges();
    // An index past the end gives 0 instead of reading outside the list; request() and bodyText()
    // hand that 0 to the backend.
    return index < all.size() ? all[index].id : 0;
}

net::TransferId NetworkScript::last() const {
    auto all = backend_->exchanges();
    return all.empty() ? 0 : all.back().id;
}

net::Request NetworkScript::request(std::size_t index) const {
    return backend_->request(id(index));
}

net::Request NetworkScript::lastRequest() const {
    return backend_->request(last());
}

std::size_t NetworkScript::countEndingWith(std::string_view urlSuffix) const {
    const auto all = backend_->exchanges();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [urlSuffix](const auto& e) { return e.request.url().ends_with(urlSuffix); }));
}

std::string NetworkScript::bodyText(std::size_t index) const {
    // A copy, as the request it comes from is a temporary.
    auto body = request(index).body();
    return {body.begin(), body.end()};
}

void NetworkScript::reply(net::TransferId id, int status, std::string_view contentType, const Bytes& body) {
    net::Headers headers;
    // An empty type sends no Content-Type header at all, rather than an empty one.
    if (!contentType.empty())
        headers.set("Content-Type", contentType);
    backend_->reply(id, status, std::move(headers), body);
}

void NetworkScript::replyText(net::TransferId id, int status, std::string_view contentType,
                              std::string_view body) {
    reply(id, status, contentType, Bytes(body.begin(), body.end()));
}

void NetworkScript::replyJson(net::TransferId id, const Value& json, int status,
                              std::string_view contentType) {
    // A value that cannot be written as JSON is answered with an empty body.
    replyText(id, status, contentType, json::write(json).value_or(""));
}

void NetworkScript::replyInPieces(net::TransferId id, int status, std::string_view contentType,
                                  const Bytes& body, std::size_t pieceSize) {
    net::Headers headers;
    if (!contentType.empty())
        headers.set("Content-Type", contentType);
    backend_->respond(id, status, std::move(headers));
    // A size of 0 would never advance the loop.
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    // Ten bytes with a piece size of 4 go out as 4, 4 and 2. An empty body sends no data, just the
    // response and the finish.
    for (std::size_t at = 0; at < body.size(); at += pieceSize) {
        auto end = body.begin() + static_cast<std::ptrdiff_t>(std::min(body.size(), at + pieceSize));
        backend_->sendData(id, Bytes(body.begin() + static_cast<std::ptrdiff_t>(at), end));
    }
    backend_->finish(id);
}

void NetworkScript::fail(net::TransferId id, std::int64_t code) {
    backend_->fail(id, code);
}

} // namespace platform::testkit
