#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/ProcessScope.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::shared() {
    // Never destroyed, so that observers released at exit may still remove themselves.
    static NotificationCenter* instance = [] {
        auto* centre = new NotificationCenter;
        struct Rearm {
            static void hook() {
                shared().removeAll();
                ProcessScope::onReset(&Rearm::hook);
            }
        };
        ProcessScope::onReset(&Rearm::hook);
        return centre;
    }();
    return *instance;
}

namespace {
// Created at start-up, like the scheduler, so that a new process empties it after the singletons
// whose release may still remove their observers.
[[maybe_unused]] NotificationCenter& startUpCentre = NotificationCenter::shared();
} // namespace

void NotificationCenter::addObserver(Action action, std::string name) {
    if (!action.targetKey)
        action.targetKey = action.target.lock().get();
    if (!action.targetKey || !action.invoke)
        return;
    std::lock_guard lock(mutex_);
    for (const Observation& o : observations_) {
        if (o.name == name && o.action.sameAs(action) && !o.action.target.expired())
            return;
    }
    observations_.push_back({nextId_++, std::move(action), std::move(name)});
}

void NotificationCenter::removeObserver(const Object* target) {
    std::vector<Observation> removed; // actions released outside the lock
    std::lock_guard lock(mutex_);
    auto keep = std::stable_partition(observations_.begin(), observations_.end(),
                                      [&](const Observation& o) { return o.action.targetKey != target; });
    std::move(keep, observations_.end(), std::back_inserter(removed));
    observations_.erase(keep, observations_.end());
}

void NotificationCenter::removeObserver(const Object* target, std::string_view name) {
    std::lock_guard lock(mutex_);
    std::erase_if(observations_,
                  [&](const Observation& o) { return o.action.targetKey == target && o.name == name; });
}

void NotificationCenter::post(std::string name, std::shared_ptr<Object> sender,
                              std::optional<Value> userInfo) {
    std::vector<Observation> matching;
    {
        std::lock_guard lock(mutex_);
        // A dead target may share its address with a new object: forget it before it can match.
        std::erase_if(observations_, [](const Observation& o) { return o.action.target.expired(); });
        for (const Observation& o : observations_) {
            if (o.name == name)
                matching.push_back(o);
        }
    }
    if (matching.empty())
        return;
    auto notification =
        std::make_shared<Notification>(std::move(name), std::move(sender), std::move(userInfo));
    for (const Observation& o : matching) {
        // An observer removed by an earlier one during this post is not called.
        bool stillObserving = false;
        {
            std::lock_guard lock(mutex_);
            stillObserving = std::any_of(observations_.begin(), observations_.end(),
                                         [&](const Observation& current) { return current.id == o.id; });
        }
        if (stillObserving)
            o.action(notification.get());
    }
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(observations_.begin(), observations_.end(),
                      [](const Observation& o) { return !o.action.target.expired(); }));
}

void NotificationCenter::removeAll() {
    std::vector<Observation> removed;
    std::lock_guard lock(mutex_);
    removed.swap(observations_);
}

} // namespace platform
