#pragma once
// The shared URL session: data tasks whose events and completions run on the session's own
// serial queue, never on the main queue. A caller that needs the main thread posts there itself.

#include "platform/net/DataTask.h"

#include <memory>

namespace platform {
class SerialQueue;
}

namespace platform::net {

class Session {
public:
    // The process-wide session, made on first use and dropped by ProcessScope::reset().
    static std::shared_ptr<Session> shared();

    // A session on the given backend (Backend::shared() when none is given).
    explicit Session(std::shared_ptr<Backend> backend = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A suspended task; call resume() to start it.
    std::shared_ptr<DataTask> dataTask(Request request, DataTask::Completion completion);

    // The queue on which completions run (for tests that wait for it).
    SerialQueue& delegateQueue() { return *queue_; }

private:
    std::shared_ptr<Backend> backend_;
    std::shared_ptr<SerialQueue> queue_;
};

} // namespace platform::net
