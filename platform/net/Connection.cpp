#include "platform/net/Connection.h"

#include "platform/foundation/Scheduler.h"

namespace platform::net {

Connection::Connection(Token, Request request, std::shared_ptr<ConnectionDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)) {}

std::shared_ptr<Connection> Connection::start(Request request, std::shared_ptr<ConnectionDelegate> delegate,
                                              std::shared_ptr<Backend> backend) {
    if (!backend)
        backend = Backend::shared();
    if (!delegate)
        delegate = std::make_shared<ConnectionDelegate>();
    auto connection = std::make_shared<Connection>(Token{}, request, std::move(delegate));
    connection->backend_ = backend;

    // The handlers hold the connection: the backend keeps it alive until its last event.
    TransferHandlers handlers;
    handlers.deliver = [](std::function<void()> event) { Scheduler::main().post(std::move(event)); };
    handlers.response = [connection](const Response& r) { connection->received(r); };
    handlers.data = [connection](const Bytes& piece) { connection->receivedData(piece); };
    handlers.finished = [connection] { connection->finished(); };
    handlers.failed = [connection](const Error& e) { connection->failed(e); };
    connection->transfer_ = backend->start(std::move(request), std::move(handlers));
    return connection;
}

void Connection::cancel() {
    if (!delegate_)
        return;
    delegate_.reset();
    if (auto backend = backend_.lock())
        backend->cancel(transfer_);
}

// Each event holds the delegate for the length of its call, so a delegate that cancels or drops
// the connection from inside its own callback stays valid until it returns.
void Connection::received(const Response& response) {
    if (auto delegate = delegate_)
        delegate->connectionReceivedResponse(*this, response);
}

void Connection::receivedData(const Bytes& piece) {
    if (auto delegate = delegate_)
        delegate->connectionReceivedData(*this, piece);
}

void Connection::finished() {
    auto delegate = std::move(delegate_);
    if (delegate)
        delegate->connectionFinished(*this);
}

void Connection::failed(const Error& error) {
    auto delegate = std::move(delegate_);
    if (delegate)
        delegate->connectionFailed(*this, error);
}

} // namespace platform::net
