#include "platform/foundation/ProcessScope.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex& hooksMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::vector<std::function<void()>>& hooks() {
    static auto* list = new std::vector<std::function<void()>>;
    return *list;
}

} // namespace

void ProcessScope::onReset(std::function<void()> hook) {
    std::lock_guard lock(hooksMutex());
    hooks().push_back(std::move(hook));
}

void ProcessScope::reset() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard lock(hooksMutex());
        running.swap(hooks());
    }
    // Hooks registered while these run (a singleton re-created by a destructor) belong to the
    // new process and wait for the next reset.
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        (*it)();
}

} // namespace platform
