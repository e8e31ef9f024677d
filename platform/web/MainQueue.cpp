/*
 * Hands blocks to the main scheduler and runs the due ones from that same queue.
 */
#include "platform/web/MainQueue.h"

#include "platform/foundation/Scheduler.h"

namespace platform::webMainQueue {
void post(std::function<void()> block) {
    Scheduler::main().post(std::move(block));
}
std::size_t runDue() {
    return Scheduler::main().runDue();
}
} // namespace platform::webMainQueue
