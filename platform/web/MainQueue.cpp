#include "platform/web/MainQueue.h"

#include "platform/foundation/Scheduler.h"

namespace platform::webMainQueue {
void post(std::function<void()> block) {
    Scheduler::main().post(std::move(block));
}
} // namespace platform::webMainQueue
