#pragma once
// One exchange of a session: created suspended, started by resume(), completed exactly once on
// the session's serial queue with the whole body, the response and/or the error.

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/Backend.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {
class SerialQueue;
}

namespace platform::net {

struct DataTaskResult {
    Bytes data;
    std::optional<Response> response; // nothing when no response head arrived
    std::optional<Error> error;       // nothing on success
};

class DataTask : public Object {
public:
    using Completion = std::function<void(const DataTaskResult&)>;
    enum class State { Suspended, Running, Completed };

    std::string_view className() const override { return "DataTask"; }
    const Request& originalRequest() const { return request_; }
    State state() const { return state_.load(); }

    // Starts the exchange; a second call does nothing.
    void resume();
    // Ends a task that has not completed with urlLoading::cancelled.
    void cancel();

    struct Token {};
    DataTask(Token, Request request, const std::shared_ptr<SerialQueue>& queue,
             std::shared_ptr<Backend> backend, Completion completion);

private:
    // Queue only.
    void complete(std::optional<Error> error);

    Request request_;
    std::weak_ptr<SerialQueue> queue_; // the session owns it
    std::weak_ptr<Backend> backend_;
    std::shared_ptr<Backend> backendUntilResumed_;
    Completion completion_;
    std::atomic<State> state_{State::Suspended};
    TransferId transfer_ = 0;
    // Queue only.
    DataTaskResult result_;
    bool delivered_ = false;
};

} // namespace platform::net
