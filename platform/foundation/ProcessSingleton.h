#pragma once
// A process-wide instance that a new process (ProcessScope::reset) drops. Creation and dropping
// are guarded by one lock; the dropped instance is released outside it, so a destructor may use
// other singletons.

#include "platform/foundation/ProcessScope.h"

#include <memory>
#include <mutex>

namespace platform {

template <class T> class ProcessSingleton {
public:
    // The instance, made by `make()` when there is none.
    template <class Make> std::shared_ptr<T> get(Make make) {
        std::lock_guard lock(mutex_);
        if (!instance_) {
            instance_ = make();
            // Reset hooks run once and are forgotten, so each new instance registers again.
            if (!hooked_) {
                hooked_ = true;
                ProcessScope::onReset([this] {
                    {
                        std::lock_guard inner(mutex_);
                        hooked_ = false;
                    }
                    drop();
                });
            }
        }
        return instance_;
    }

    void drop() {
        std::shared_ptr<T> dropped;
        std::lock_guard lock(mutex_);
        dropped.swap(instance_);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<T> instance_;
    bool hooked_ = false;
};

} // namespace platform
