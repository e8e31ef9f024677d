#pragma once
// Observers by target and method, per notification name. Observers are not owned: an observer
// whose target is gone is skipped and forgotten. Posting calls the observers synchronously, on
// the posting thread, in the order they were added.

#include "platform/foundation/Notification.h"
#include "platform/foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class NotificationCenter {
public:
    // The process's centre; a new process (ProcessScope::reset) starts it with no observers.
    static NotificationCenter& shared();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The action is called with the Notification as its sender. The same target, selector and
    // name added twice is one observer.
    void addObserver(Action action, std::string name);
    // Removes every observation of this target.
    void removeObserver(const Object* target);
    // Removes this target's observations of one name.
    void removeObserver(const Object* target, std::string_view name);

    void post(std::string name, std::shared_ptr<Object> sender = nullptr,
              std::optional<Value> userInfo = std::nullopt);

    // Observations whose target is still alive.
    std::size_t observerCount() const;
    void removeAll();

private:
    struct Observation {
        std::uint64_t id;
        Action action;
        std::string name;
    };
    mutable std::mutex mutex_;
    std::vector<Observation> observations_;
    std::uint64_t nextId_ = 1;
};

} // namespace platform
