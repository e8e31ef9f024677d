#pragma once
// Waiting for work done on other threads (a loopback server, the libcurl backend) in real time.

#include <chrono>
#include <functional>
#include <thread>

namespace stage {

// Runs `step` (e.g. the main queue) until `done` holds, pausing between rounds so the other
// threads get on; false once `seconds` of real time have passed without it. The bound guards
// against a hang; it is not a measure of speed.
inline bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      double seconds = 30, std::chrono::milliseconds pause = std::chrono::milliseconds(2)) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        if (step)
            step();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

} // namespace stage
