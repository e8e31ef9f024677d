#pragma once
// Posting to the main scheduler from files that hold Values: kept apart because the object model
// header and the value header cannot yet be included together.

#include <functional>

namespace platform::webMainQueue {
void post(std::function<void()> block);
}
