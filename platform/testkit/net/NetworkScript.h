#pragma once
// The network script for unit tests: while it lives, every connection, data task and HTTP client
// request of the process goes to a ScriptedBackend that the test answers by hand. Requests are
// numbered in the order they were started.
//
//     platform::testkit::NetworkScript net;
//     NetWorkManager::sharedInstance()->POST(url, fields, onReply, onError);
//     net.replyText(net.last(), 200, "text/html", body);
//     platform::testkit::runDue();

#include "platform/net/ScriptedBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::testkit {

class NetworkScript {
public:
    NetworkScript();  // installs a fresh scripted backend
    ~NetworkScript(); // puts back the backend that was in force
    NetworkScript(const NetworkScript&) = delete;
    NetworkScript& operator=(const NetworkScript&) = delete;

    net::ScriptedBackend& backend() { return *backend_; }
    std::shared_ptr<net::ScriptedBackend> sharedBackend() { return backend_; }

    std::size_t count() const { return backend_->count(); }
    // The id and request of the n-th request started (from 0), and of the latest.
    net::TransferId id(std::size_t index) const;
    net::TransferId last() const;
    net::Request request(std::size_t index) const;
    net::Request lastRequest() const;
    std::string bodyText(std::size_t index) const;
    // The earliest pending request whose URL ends with the text.
    std::optional<net::TransferId> pending(std::string_view urlSuffix) const {
        return backend_->pendingEndingWith(urlSuffix);
    }
    bool isPending(net::TransferId id) const { return backend_->isPending(id); }
    // How many requests were started whose URL ends with the text, answered or not.
    std::size_t countEndingWith(std::string_view urlSuffix) const;

    // Answers a request in one go.
    void reply(net::TransferId id, int status, std::string_view contentType, const Bytes& body);
    void replyText(net::TransferId id, int status, std::string_view contentType, std::string_view body);
    // A JSON body of the given type ("application/json" unless told).
    void replyJson(net::TransferId id, const Value& json, int status = 200,
                   std::string_view contentType = "application/json");
    // Answers with the body cut into pieces of at most pieceSize bytes, each delivered separately.
    void replyInPieces(net::TransferId id, int status, std::string_view contentType, const Bytes& body,
                       std::size_t pieceSize);
    // Fails a request with a URL-loading code (urlLoading::timedOut and the like).
    void fail(net::TransferId id, std::int64_t code);

private:
    std::shared_ptr<net::ScriptedBackend> backend_;
    std::shared_ptr<net::Backend> previous_;
};

} // namespace platform::testkit
