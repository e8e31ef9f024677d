/*
 * Serves the time from a replaceable source guarded by one mutex, or from the system clock when
 * none is set; the first replacement also registers a hook that puts the real clock back on reset.
 */
#include "platform/foundation/SystemClock.h"

#include "platform/foundation/ProcessScope.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    SystemClock::Source source;
    bool resetHooked = false;
};

State& state() {
    static auto* s = new State;
    return *s;
}

double realNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

double SystemClock::nowSeconds() {
    // Copied out so that the source runs without the lock held.
    Source source;
    {
        std::lock_guard lock(state().mutex);
        source = state().source;
    }
    return source ? source() : realNow();
}

std::int64_t SystemClock::nowMilliseconds() {
    // Floor rather than a plain cast: -0.0005 seconds gives -1, not 0.
    return static_cast<std::int64_t>(std::floor(nowSeconds() * 1000.0));
}

void SystemClock::setSource(Source source) {
    std::lock_guard lock(state().mutex);
    state().source = std::move(source);
    if (state().source && !state().resetHooked) {
        state().resetHooked = true;
        ProcessScope::onReset([] {
            std::lock_guard lock(state().mutex);
            state().source = nullptr;
            state().resetHooked = false;
        });
    }
}

} // namespace platform
