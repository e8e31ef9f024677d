/*
 * Records each started request and lets the caller play the server's part. An exchange stays in
 * exchanges_ for good, while its handlers sit in live_ only until it finishes, fails or is
 * cancelled; both change under mutex_, so the pending flag and live_ agree. The answering methods
 * fetch handlers through handlersFor(), then call deliver after the lock is released, so a handler
 * may call back into this object.
 */
#include "platform/net/ScriptedBackend.h"

#include "platform/foundation/Scheduler.h"

#include <algorithm>

namespace platform::net {

std::vector<ScriptedBackend::Exchange> ScriptedBackend::exchanges() const {
    std::lock_guard lock(mutex_);
    return exchanges_;
}

std::size_t ScriptedBackend::count() const {
    std::lock_guard lock(mutex_);
    return exchanges_.size();
}

Request ScriptedBackend::request(TransferId id) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : exchanges_) {
        if (e.id == id)
            return e.request;
    }
    return {};
}

std::vector<TransferId> ScriptedBackend::pendingIds() const {
    std::lock_guard lock(mutex_);
    std::vector<TransferId> ids;
    for (const auto& e : exchanges_) {
        if (e.pending)
            ids.push_back(e.id);
    }
    return ids;
}

bool ScriptedBackend::isPending(TransferId id) const {
    std::lock_guard lock(mutex_);
    return live_.count(id) != 0;
}

std::optional<TransferId> ScriptedBackend::pendingEndingWith(std::string_view urlSuffix) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : exchanges_) {
        const std::string& url = e.request.url();
        // The size test keeps the subtraction from wrapping below zero when the URL is shorter
        // than the suffix. An empty suffix matches the first pending transfer.
        if (e.pending && url.size() >= urlSuffix.size() &&
            url.compare(url.size() - urlSuffix.size(), urlSuffix.size(), urlSuffix) == 0)
            return e.id;
    }
    return std::nullopt;
}

void ScriptedBackend::startImpl(TransferId id, Request request, TransferHandlers handlers) {
    // Read before the request is moved into the record below.
    double timeout = request.timeout();
    {
        std::lock_guard lock(mutex_);
        exchanges_.push_back(Exchange{id, std::move(request), true, false});
        live_.emplace(id, Live{std::move(handlers), false});
    }
    if (timeout > 0) {
        // The timer holds only a weak reference, so it does not prolong the backend's life. It is
        // not withdrawn when the transfer ends; fail() then finds no live entry and does nothing.
        // The backend must be owned by a shared_ptr for the time-out to work.
        std::weak_ptr<ScriptedBackend> weak = weak_from_this();
        Scheduler::main().postAfter(timeout, [weak, id] {
            if (auto self = weak.lock())
                self->fail(id, urlLoading::timedOut, "The request timed out.");
        });
    }
}

void ScriptedBackend::cancelImpl(TransferId id) {
    std::lock_guard lock(mutex_);
    // A transfer that has already ended keeps its record and is not marked cancelled. No event is
    // delivered from here; DataTask::cancel() reports the cancellation itself.
    if (live_.erase(id) == 0)
        return;
    for (auto& e : exchanges_) {
        if (e.id == id) {
            e.pending = false;
            e.cancelled = true;
        }
    }
}

std::optional<TransferHandlers> ScriptedBackend::handlersFor(TransferId id, bool ending, bool markResponded,
                                                             bool* hadResponse) {
    std::lock_guard lock(mutex_);
    auto it = live_.find(id);
    if (it == live_.end())
        return std::nullopt;
    // Copied, not moved, because a transfer that goes on needs its handlers for the next event.
    TransferHandlers handlers = it->second.handlers;
    // The old flag is read before it is set, so respond() can tell a first response from a
    // repeated one.
    if (hadResponse)
        *hadResponse = it->second.responded;
    if (markResponded)
        it->second.responded = true;
    if (ending) {
        live_.erase(it);
        for (auto& e : exchanges_) {
            if (e.id == id)
                e.pending = false;
        }
    }
    return handlers;
}

void ScriptedBackend::respond(TransferId id, int status, Headers headers) {
    bool had = false;
    auto h = handlersFor(id, false, true, &had);
    // A second response is dropped, which lets sendData() and finish() call respond(id, 200)
    // without checking whether a head was sent.
    if (!h || had || !h->response)
        return;
    Response response(request(id).url(), status, std::move(headers));
    auto onResponse = h->response;
    h->deliver([onResponse, response] { onResponse(response); });
}

void ScriptedBackend::sendData(TransferId id, const Bytes& piece) {
    if (!isPending(id))
        return;
    respond(id, 200);
    auto h = handlersFor(id, false, false, nullptr);
    if (!h || !h->data)
        return;
    auto onData = h->data;
    h->deliver([onData, piece] { onData(piece); });
}

void ScriptedBackend::sendData(TransferId id, std::string_view piece) {
    sendData(id, Bytes(piece.begin(), piece.end()));
}

void ScriptedBackend::finish(TransferId id) {
    if (!isPending(id))
        return;
    respond(id, 200);
    // Retires the transfer before the event is delivered, so later calls for this id do nothing.
    auto h = handlersFor(id, true, false, nullptr);
    if (!h || !h->finished)
        return;
    auto onFinished = h->finished;
    h->deliver([onFinished] { onFinished(); });
}

void ScriptedBackend::fail(TransferId id, std::int64_t code, std::string description) {
    auto h = handlersFor(id, true, false, nullptr);
    if (!h || !h->failed)
        return;
    // The URL can still be looked up after the transfer is retired, because its exchange record
    // remains.
    auto error = transferError(code, std::move(description), request(id).url());
    auto onFailed = h->failed;
    h->deliver([onFailed, error] { onFailed(error); });
}

void ScriptedBackend::reply(TransferId id, int status, Headers headers, const Bytes& body) {
    // The given status goes first, so a 404 stays a 404 and the default 200 in sendData() and
    // finish() has no effect. If a response was already sent, this status and these headers are
    // ignored.
    respond(id, status, std::move(headers));
    if (!body.empty())
        sendData(id, body);
    finish(id);
}

void ScriptedBackend::reply(TransferId id, int status, Headers headers, std::string_view body) {
    reply(id, status, std::move(headers), Bytes(body.begin(), body.end()));
}

} // namespace platform::net
