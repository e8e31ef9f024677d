/*
 * Simulates a process restart by resetting ProcessScope inside the running process.
 */
#include "platform/testkit/NewProcess.h"

#include "platform/foundation/ProcessScope.h"

namespace platform::testkit {

void startNewProcess() {
    ProcessScope::reset();
}

} // namespace platform::testkit
