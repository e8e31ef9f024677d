/*
 * Gathers layout requests into one pass, run from an end-of-turn hook on the main scheduler.
 * request sets a flag and posts an empty block; the hook runs a pass if the flag is set, and run
 * clears it before laying out the windows. The hook is installed once, by whichever of the two is
 * called first.
 */
#include "platform/ui/LayoutPass.h"

#include "platform/foundation/ProcessSingleton.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

struct State {
    bool hooked = false;
    bool requested = false;
    bool running = false;
    std::uint64_t passes = 0;
    std::uint64_t laidOut = 0;
};

State& state() {
    static ProcessSingleton<State> s;
    return *s.get([] { return std::make_shared<State>(); });
}

void hookIntoScheduler() {
    State& s = state();
    if (s.hooked)
        return;
    s.hooked = true;
    Scheduler::main().addEndOfTurnHook([] {
        if (state().requested)
            LayoutPass::run();
    });
}

} // namespace

void LayoutPass::request() {
    hookIntoScheduler();
    State& s = state();
    // Requests made before the pass share it, and one made while a pass runs posts nothing.
    if (s.requested || s.running)
        return;
    s.requested = true;
    Scheduler::main().post([] {});
}

void LayoutPass::run() {
    hookIntoScheduler();
    State& s = state();
    // A call from within a view's layout returns at once, so passes do not nest.
    if (s.running)
        return;
    s.running = true;
    s.requested = false;
    ++s.passes;
    for (const auto& window : Application::shared()->windows())
        window->layoutSubtree();
    state().running = false;
}

bool LayoutPass::isRunning() {
    return state().running;
}
std::uint64_t LayoutPass::passCount() {
    return state().passes;
}
std::uint64_t LayoutPass::viewsLaidOut() {
    return state().laidOut;
}
void LayoutPass::noteLaidOut(View&) {
    ++state().laidOut;
}

} // namespace platform
