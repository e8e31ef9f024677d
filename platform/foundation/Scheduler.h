#pragma once
// The one scheduler of the main thread. Main-queue blocks, delayed blocks, targeted delayed calls,
// timers, animation completions, connection events and layout passes all run through it.
//
// Ordering: items run in due-time order, then posting order. A turn is one item followed by the
// end-of-turn hooks (the layout pass). The clock is virtual in tests (advance, runOneTurn, runDue)
// and real in the product, where the scheduler is driven from GLib's main loop.

#include "platform/foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    // The main scheduler of this process. A new process (ProcessScope::reset) empties it in place:
    // pending items are dropped, the clock is virtual again at 0 and the hooks are gone, so
    // references to it stay valid.
    static Scheduler& main();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- posting (thread-safe) ----
    void post(std::function<void()> block);
    // A delayed block: never cancelled by target.
    void postAfter(Seconds delay, std::function<void()> block);

    // ---- main thread only ----
    // A targeted delayed call: the scheduler keeps the target alive until the call runs or is
    // cancelled; cancelPerforms drops every pending call for that target at once.
    void performAfter(const std::shared_ptr<Object>& target, Action action, Seconds delay);
    // The same with an argument, passed to the method as the action's sender and kept alive with
    // the target.
    void performAfter(const std::shared_ptr<Object>& target, Action action, Seconds delay,
                      std::shared_ptr<Object> argument);
    void cancelPerforms(const Object* target);

    // A timer fires every `interval` (or once) until invalidated; the scheduler owns it while valid.
    std::shared_ptr<Timer> scheduleTimer(Seconds interval, bool repeats, std::function<void(Timer&)> fire);
    // A timer that calls `action` with the timer as sender; it keeps `target` alive while valid.
    std::shared_ptr<Timer> scheduleTimer(Seconds interval, bool repeats,
                                         const std::shared_ptr<Object>& target, Action action);

    // Hooks run after every turn (the layout pass). Returns an id for removeEndOfTurnHook.
    std::uint64_t addEndOfTurnHook(std::function<void()> hook);
    void removeEndOfTurnHook(std::uint64_t id);

    Seconds now() const;
    // The main thread is the process's initial thread (the one that runs main()).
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
    bool isAttachedToGLibMainLoop() const;

    // Empties the scheduler (what a new process sees): drops pending items and hooks, detaches
    // from GLib and restarts the virtual clock at 0.
    void reset();

    struct State;

private:
    friend class Timer;
    std::shared_ptr<State> state_;
};

class Timer : public Object {
public:
    std::string_view className() const override { return "Timer"; }
    void invalidate();
    bool isValid() const;
    Seconds interval() const;

    struct Impl;
    explicit Timer(std::unique_ptr<Impl> impl);
    ~Timer() override;

private:
    friend class Scheduler;
    std::unique_ptr<Impl> impl_;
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

    const std::string& name() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "Which queue am I on": "main" on the main thread, a serial queue's name on its thread, "" on
// any other thread.
std::string currentQueueName();

} // namespace platform
