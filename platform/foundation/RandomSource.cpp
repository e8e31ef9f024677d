/*
 * Draws integers from one process-wide state: a 64-bit Mersenne Twister, or a replacement source
 * while one is set. setSource and seed change that state under its mutex and make sure one reset
 * hook is registered, which clears the source and reseeds from random_device. uniform registers no
 * hook, since drawing leaves no override to undo.
 */
#include "platform/foundation/RandomSource.h"

#include "platform/foundation/ProcessScope.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    RandomSource::Source source;
    std::mt19937_64 generator{std::random_device{}()};
    bool resetHooked = false;
};

State& state() {
    static auto* s = new State;
    return *s;
}

// Called with the lock held.
void hookResetLocked() {
    if (state().resetHooked)
        return;
    state().resetHooked = true;
    ProcessScope::onReset([] {
        std::lock_guard lock(state().mutex);
        state().source = nullptr;
        state().generator.seed(std::random_device{}());
        state().resetHooked = false;
    });
}

} // namespace

std::int64_t RandomSource::uniform(std::int64_t low, std::int64_t high) {
    if (low > high)
        std::swap(low, high);
    Source source;
    {
        std::lock_guard lock(state().mutex);
        if (!state().source)
            return std::uniform_int_distribution<std::int64_t>(low, high)(state().generator);
        // Copied so that the source runs without the lock and may itself call RandomSource.
        source = state().source;
    }
    return std::clamp(source(low, high), low, high);
}

void RandomSource::setSource(Source source) {
    std::lock_guard lock(state().mutex);
    state().source = std::move(source);
    hookResetLocked();
}

void RandomSource::seed(std::uint64_t seed) {
    std::lock_guard lock(state().mutex);
    state().generator.seed(seed);
    hookResetLocked();
}

} // namespace platform
