#pragma once
// A backend that a unit test drives by hand. It records every request; the test answers each one
// with a status, header fields and a body (whole or in pieces, in any order across requests),
// fails it with a URL-loading code, or lets its time-out run out on the main scheduler's clock.
// Every call is made on the test's thread; events reach their owners through Deliver.

#include "platform/net/Backend.h"

#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::net {

class ScriptedBackend : public Backend, public std::enable_shared_from_this<ScriptedBackend> {
public:
    struct Exchange {
        TransferId id = 0;
        Request request;
        bool pending = true; // neither finished, failed nor cancelled
        bool cancelled = false;
    };

    // Every request in the order it was started, answered or not.
    std::vector<Exchange> exchanges() const;
    std::size_t count() const;
    // The request of a transfer; a default request for an unknown id.
    Request request(TransferId id) const;
    std::vector<TransferId> pendingIds() const;
    bool isPending(TransferId id) const;
    // The earliest pending transfer whose URL ends with the text.
    std::optional<TransferId> pendingEndingWith(std::string_view urlSuffix) const;

    // Each of these does nothing for a transfer that is no longer pending.
    void respond(TransferId id, int status, Headers headers = {});
    // Sends a response with status 200 first when none was sent.
    void sendData(TransferId id, const Bytes& piece);
    void sendData(TransferId id, std::string_view piece);
    void finish(TransferId id);
    void fail(TransferId id, std::int64_t code, std::string description = {});
    // respond + sendData (skipped for an empty body) + finish.
    void reply(TransferId id, int status, Headers headers, const Bytes& body);
    void reply(TransferId id, int status, Headers headers, std::string_view body);

protected:
    void startImpl(TransferId id, Request request, TransferHandlers handlers) override;
    void cancelImpl(TransferId id) override;

private:
    struct Live {
        TransferHandlers handlers;
        bool responded = false;
    };
    // Takes the handlers of a pending transfer (and, when ending, retires it); nothing if gone.
    std::optional<TransferHandlers> handlersFor(TransferId id, bool ending, bool markResponded,
                                                bool* hadResponse);

    mutable std::mutex mutex_;
    std::vector<Exchange> exchanges_;
    std::map<TransferId, Live> live_;
};

} // namespace platform::net
