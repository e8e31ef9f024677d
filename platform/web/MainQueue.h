#pragma once
// The main scheduler, reached from files that hold Values: kept apart because the object model
// header and the value header cannot yet be included together.

#include <cstddef>
#include <functional>

namespace platform::webMainQueue {
void post(std::function<void()> block);
// Runs the items due now (tests on the virtual clock); returns how many ran.
std::size_t runDue();
} // namespace platform::webMainQueue
