#pragma once
// Process-wide singletons and caches register a reset hook here, so that a test can start
// "a new process": the stores and the bundle files stay, every singleton and cache is dropped.

#include <functional>

namespace platform {

class ProcessScope {
public:
    // Registers a hook that drops one singleton or cache. Thread-safe.
    static void onReset(std::function<void()> hook);
    // Runs every registered hook, newest first, and forgets them.
    static void reset();
};

} // namespace platform
