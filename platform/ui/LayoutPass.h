#pragma once
// The layout pass: after every turn of the main scheduler, each window (back to front) lays out
// the views of its tree that are marked as needing layout, top-down. In one pass a view's
// layoutSubviews runs at most once; a view marked again during the pass waits for the next one.
// Marking a view outside a pass makes sure a turn follows (an empty main-queue block), so the
// pass happens without any other work being due.

#include <cstdint>
#include <functional>

namespace platform {

class View;

class LayoutPass {
public:
    // Asks for a pass after the current or next turn.
    static void request();
    // Runs a pass now (what a test's "force a layout pass" does).
    static void run();
    static bool isRunning();
    // How many passes have run, and how many views were laid out in all.
    static std::uint64_t passCount();
    static std::uint64_t viewsLaidOut();
    static void noteLaidOut(View& view);
};

} // namespace platform
