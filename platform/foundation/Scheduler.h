#pragma once
// The one scheduler of the main thread. Main-queue blocks, delayed blocks, targeted delayed calls,
// timers, animation completions, connection events and layout passes all run through it.
//
// Ordering: items run in due-time order, then posting order. A turn is one item followed by the
// end-of-turn hooks (the layout pass). The clock is virtual in tests (advance, runOneTurn, runDue)
// and real in the product, where the scheduler is driven from GLib's main loop.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using Seconds = double;

class Timer;

struct PendingItem {
    Seconds due = 0;
    std::uint64_t sequence = 0;
    enum class Kind { Block, Delayed, Targeted, Timer } kind = Kind::Block;
    const Object* target = nullptr; // targeted calls and timers with a target
    std::string selector;           // targeted calls
};

class Scheduler {
public:
    // The main scheduler of this process.
    static Scheduler& main();

    // ---- posting (thread-safe) ----
    void post(std::function<void()> block);
    // A delayed block: never cancelled by target.
    void postAfter(Seconds delay, std::function<void()> block);

    // ---- main thread only ----
    // A targeted delayed call: the scheduler keeps the target alive until the call runs or is
    // cancelled; cancelPerforms drops every pending call for that target at once.
    void performAfter(const std::shared_ptr<Object>& target, Action action, Seconds delay);
    void cancelPerforms(const Object* target);

    // A timer fires every `interval` (or once) until invalidated; the scheduler owns it while valid.
    std::shared_ptr<Timer> scheduleTimer(Seconds interval, bool repeats, std::function<void(Timer&)> fire);

    // Hooks run after every turn (the layout pass). Returns an id for removeEndOfTurnHook.
    std::uint64_t addEndOfTurnHook(std::function<void()> hook);
    void removeEndOfTurnHook(std::uint64_t id);

    Seconds now() const;
    bool isMainThread() const;
    // Blocks the main thread: the clock moves on by `duration`, nothing runs meanwhile.
    void sleep(Seconds duration);

    // ---- virtual clock (tests) ----
    // Runs every item due up to now + duration in order, moving the clock to each item's due time.
    void advance(Seconds duration);
    // Runs the earliest item if it is due now; returns whether one ran.
    bool runOneTurn();
    // Runs items due now until none is; returns how many ran.
    std::size_t runDue();
    std::vector<PendingItem> pending() const;

    // ---- real driver (product) ----
    // Switches to the real clock and runs items from GLib's default main context.
    void attachToGLibMainLoop();
};

class Timer : public Object {
public:
    std::string_view className() const override { return "Timer"; }
    void invalidate();
    bool isValid() const;
    Seconds interval() const;
};

// A second serial queue (the shared URL session's delegate queue): work runs on its own thread,
// one block at a time, in posting order.
class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> block);
    bool isCurrent() const;
    // Blocks until every block posted so far has run.
    void drain();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
