/*
 * Makes data tasks that share one backend choice and one serial queue. The process-wide session is
 * created under sharedMutex and registers its own removal with ProcessScope, so the next shared()
 * call after a reset builds a fresh one.
 */
#include "platform/net/Session.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"

#include <mutex>

namespace platform::net {

namespace {
std::mutex sharedMutex;
std::shared_ptr<Session> sharedSession;
} // namespace

std::shared_ptr<Session> Session::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedSession) {
        sharedSession = std::make_shared<Session>();
        ProcessScope::onReset([] {
            // Declared outside the locked block so that the session's destructor runs after
            // sharedMutex is released.
            std::shared_ptr<Session> dropped;
            {
                std::lock_guard inner(sharedMutex);
                dropped = std::move(sharedSession);
            }
        });
    }
    return sharedSession;
}

Session::Session(std::shared_ptr<Backend> backend)
    : backend_(std::move(backend)), queue_(std::make_shared<SerialQueue>("platform.net.session")) {}

Session::~Session() = default;

std::shared_ptr<DataTask> Session::dataTask(Request request, DataTask::Completion completion) {
    // Without a backend of its own, the session asks for the shared one at each task, not once at
    // construction.
    auto backend = backend_ ? backend_ : Backend::shared();
    return std::make_shared<DataTask>(DataTask::Token{}, std::move(request), queue_, std::move(backend),
                                      std::move(completion));
}

} // namespace platform::net
