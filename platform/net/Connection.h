#pragma once
// A delegate-driven connection on the main run loop. It starts at once; its events arrive on the
// main scheduler, each as a turn of its own. While it runs, the connection keeps itself and its
// delegate alive; after it has finished, failed or been cancelled it holds neither.

#include "platform/foundation/Object.h"
#include "platform/net/Backend.h"
#include "platform/net/ConnectionDelegate.h"
#include "platform/net/Request.h"

#include <memory>
#include <string_view>

namespace platform::net {

class Connection : public Object {
public:
    // Starts loading on the given backend, or on Backend::shared(). Call on the main thread.
    static std::shared_ptr<Connection> start(Request request, std::shared_ptr<ConnectionDelegate> delegate,
                                             std::shared_ptr<Backend> backend = nullptr);

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::string_view className() const override { return "Connection"; }
    const Request& originalRequest() const { return request_; }
    bool isRunning() const { return delegate_ != nullptr; }

    // Stops loading; the delegate hears nothing more. Main thread only.
    void cancel();

    struct Token {}; // make_shared needs a public constructor; the token keeps it for start()
    Connection(Token, Request request, std::shared_ptr<ConnectionDelegate> delegate);

private:
    void received(const Response& response);
    void receivedData(const Bytes& piece);
    void finished();
    void failed(const Error& error);

    Request request_;
    std::shared_ptr<ConnectionDelegate> delegate_;
    std::weak_ptr<Backend> backend_;
    TransferId transfer_ = 0;
};

} // namespace platform::net
