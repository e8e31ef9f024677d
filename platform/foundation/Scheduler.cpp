/*
 * Runs queued work in order of due time, on a virtual clock until it is attached to the GLib main
 * loop and on the monotonic clock from then until reset. Posts, delayed calls and timers all
 * become an Item in one ordered map; runNext takes out the earliest under the mutex, runs it with
 * the mutex released, then runs the end-of-turn hooks. advance, runOneTurn, runDue and the GLib
 * source all go through it. The mutex is not recursive, so callbacks and destructors that may
 * post, cancel or invalidate must run outside it.
 */
#include "platform/foundation/Scheduler.h"

#include "platform/foundation/ProcessScope.h"

#include <glib.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The smallest interval a timer runs at, so that a zero interval cannot spin the clock forever.
constexpr Seconds minimumTimerInterval = 0.0001;

// NaN has to go because due times are map keys, and a NaN key would break the map's ordering. A
// negative delay becomes 0, so nothing is queued ahead of the current time.
Seconds sanitizedDelay(Seconds delay) {
    return std::isnan(delay) || delay < 0 ? 0 : delay;
}

// GLib counts in microseconds: 2500000 becomes 2.5. Changes to the wall clock do not move it.
Seconds monotonicSeconds() {
    return static_cast<Seconds>(g_get_monotonic_time()) / 1e6;
}

using Key = std::pair<Seconds, std::uint64_t>; // due time, then posting order

struct Item {
    PendingItem::Kind kind = PendingItem::Kind::Block;
    std::function<void()> block;
    std::shared_ptr<Object> target; // kept alive until the call runs or is cancelled
    std::shared_ptr<Object> argument;
    Action action;
    std::shared_ptr<Timer> timer;
};

} // namespace

struct Timer::Impl {
    // Weak, because a caller may keep a Timer longer than its scheduler; invalidate then only
    // clears the flag.
    std::weak_ptr<Scheduler::State> state;
    Seconds interval = 0;
    bool repeats = false;
    // Atomic because isValid reads it without the scheduler's mutex.
    std::atomic<bool> valid{true};
    // Guarded by the scheduler's mutex. `fire` is shared so that a callback that invalidates its
    // own timer keeps running on a live function.
    std::shared_ptr<std::function<void(Timer&)>> fire;
    // Keeps the target of a target-and-action timer alive until the timer is invalidated or the
    // scheduler is reset, since the action itself holds it only weakly.
    std::shared_ptr<Object> target;
    std::string selector;
    // Where the timer's item sits in the queue. It changes each time a repeating timer is queued
    // again, and invalidate uses it to find the item.
    Key key{};
};

struct Scheduler::State {
    mutable std::mutex mutex;
    std::map<Key, Item> items;
    std::uint64_t nextSequence = 1;
    Seconds virtualNow = 0;
    bool real = false;
    Seconds realOrigin = 0; // monotonic seconds at clock time 0
    std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void()>>>> hooks;
    std::uint64_t nextHookId = 1;
    GSource* source = nullptr;

    Seconds nowLocked() const { return real ? monotonicSeconds() - realOrigin : virtualNow; }

    // Inserts under the lock; returns whether the GLib loop must be woken.
    Key insertLocked(Seconds due, Item item) {
        // The sequence number keeps keys distinct and equal due times in posting order: of two
        // items due at 2.0, number 5 runs before number 6. The key is returned so that a timer can
        // remember its place.
        Key key{due, nextSequence++};
        items.emplace(key, std::move(item));
        return key;
    }

    void add(Seconds delay, Item item) {
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            insertLocked(nowLocked() + sanitizedDelay(delay), std::move(item));
            wake = source != nullptr;
        }
        if (wake)
            g_main_context_wakeup(g_main_context_default());
    }

    void runEndOfTurnHooks() {
        // Works on a copy, so hooks may add or remove hooks while running. One added during the
        // pass waits for the next turn, one removed before its call is skipped, and the shared
        // pointer keeps a hook alive even if it removes itself.
        decltype(hooks) snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = hooks;
        }
        for (auto& [id, hook] : snapshot) {
            bool stillThere = false;
            {
                std::lock_guard lock(mutex);
                for (auto& h : hooks)
                    stillThere = stillThere || h.first == id;
            }
            if (stillThere)
                (*hook)();
        }
    }

    // Runs the earliest item when it is due by `upTo` (and, when `sequenceLimit` is given, was
    // posted before it). A virtual clock moves to the item's due time first.
    bool runNext(Seconds upTo, std::uint64_t sequenceLimit) {
        // Declared outside the locked block, so that the work taken from the queue is run and
        // released after the mutex is unlocked. The function returns true once an item has been
        // taken, even if it had nothing to call.
        Item item;
        std::shared_ptr<std::function<void(Timer&)>> fire;
        {
            std::lock_guard lock(mutex);
            if (items.empty())
                return false;
            auto it = items.begin();
            Seconds due = it->first.first;
            // The map is sorted, so if its first item may not run yet, nothing is run. On the real
            // clock an item also has to be due now, whatever upTo allows; on a virtual clock upTo
            // is the only time limit.
            if (due > upTo || due > (real ? nowLocked() : std::numeric_limits<Seconds>::infinity()) ||
                it->first.second >= sequenceLimit)
                return false;
            // The clock never moves backwards: an item due at 1 that runs after a sleep to 2.5
            // still sees 2.5.
            if (!real && due > virtualNow)
                virtualNow = due;
            item = std::move(it->second);
            items.erase(it);
            if (item.kind == PendingItem::Kind::Timer) {
                auto& t = *item.timer->impl_;
                fire = t.fire;
                // A repeating timer is queued again before its callback runs, so invalidating it
                // from inside the callback finds the new item and removes it. The new item also
                // gets a fresh sequence number, which keeps it out of the GLib batch in progress.
                if (t.repeats && t.valid) {
                    // Fires that a blocked main thread missed are skipped, not run in a burst.
                    Seconds next = due + t.interval;
                    Seconds now = nowLocked();
                    // Moves to the first multiple of the interval after now. With due 10, interval
                    // 1 and now 12.5, next goes from 11 to 13. The small addend matters when now
                    // falls exactly on a multiple: at 12 the quotient 1 rounds up to 2, giving 13
                    // and not 12.
                    if (next <= now)
                        next += std::ceil((now - next) / t.interval + 1e-9) * t.interval;
                    Item again;
                    again.kind = PendingItem::Kind::Timer;
                    again.timer = item.timer;
                    t.key = insertLocked(next, std::move(again));
                }
            }
        }
        switch (item.kind) {
        case PendingItem::Kind::Block:
        case PendingItem::Kind::Delayed:
            if (item.block)
                item.block();
            break;
        case PendingItem::Kind::Targeted:
            // Calls through the strong reference held by the item, so the target is certain to be
            // alive here.
            if (item.target && item.action.invoke)
                item.action.invoke(*item.target, item.argument.get());
            break;
        case PendingItem::Kind::Timer:
            if (fire && *fire)
                (*fire)(*item.timer);
            // A one-shot timer becomes invalid only after its callback, so it still counts as
            // valid inside it. invalidate also releases the function and the target.
            if (!item.timer->impl_->repeats)
                item.timer->invalidate();
            break;
        }
        // Releases (a block's captures, a call's target) happen before the layout pass sees the turn.
        item = Item{};
        fire.reset();
        runEndOfTurnHooks();
        return true;
    }

    bool runNextDue() { return runNext(std::numeric_limits<Seconds>::infinity(), UINT64_MAX); }

    Seconds earliestDue(bool& any) const {
        std::lock_guard lock(mutex);
        any = !items.empty();
        return any ? items.begin()->first.first : 0;
    }
};

// ---- GLib driver ----

namespace {

// The GSource must come first, because GLib allocates the whole struct and passes it around as a
// GSource pointer. No C++ constructor runs on that memory, so it holds only a plain pointer, set
// in attachToGLibMainLoop.
struct SchedulerSource {
    GSource base;
    Scheduler::State* state;
};

Scheduler::State& stateOf(GSource* source) {
    return *reinterpret_cast<SchedulerSource*>(source)->state;
}

// Tells GLib how long it may sleep: -1 means no time limit, and a later post wakes the loop
// explicitly.
gboolean sourcePrepare(GSource* source, gint* timeout) {
    auto& state = stateOf(source);
    std::lock_guard lock(state.mutex);
    if (state.items.empty()) {
        *timeout = -1;
        return FALSE;
    }
    Seconds wait = state.items.begin()->first.first - state.nowLocked();
    if (wait <= 0) {
        *timeout = 0;
        return TRUE;
    }
    // Rounded up, so that 0.4 ms becomes 1 and not 0, which would make the loop spin until the
    // item is due. A wait too long for an int is capped; the loop then wakes early and calculates
    // again.
    double ms = std::ceil(wait * 1000);
    *timeout = ms > G_MAXINT ? G_MAXINT : static_cast<gint>(ms);
    return FALSE;
}

gboolean sourceCheck(GSource* source) {
    auto& state = stateOf(source);
    std::lock_guard lock(state.mutex);
    return !state.items.empty() && state.items.begin()->first.first <= state.nowLocked();
}

gboolean sourceDispatch(GSource* source, GSourceFunc, gpointer) {
    auto& state = stateOf(source);
    // One batch per dispatch: what was due and posted before it started, so that a block that
    // posts itself again cannot starve the web engine's own sources.
    std::uint64_t limit = 0;
    {
        std::lock_guard lock(state.mutex);
        limit = state.nextSequence;
    }
    // The infinite bound leaves the decision to the real clock inside runNext, while limit holds
    // back whatever was queued after the batch began.
    while (state.runNext(std::numeric_limits<Seconds>::infinity(), limit)) {
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs sourceFuncs = {sourcePrepare, sourceCheck, sourceDispatch, nullptr, nullptr, nullptr};

} // namespace

// ---- Scheduler ----

Scheduler::Scheduler() : state_(std::make_shared<State>()) {}

Scheduler::~Scheduler() {
    // The GLib source holds a raw pointer to State, so it must be destroyed before State goes
    // away.
    reset();
}

Scheduler& Scheduler::main() {
    // Never destroyed: blocks still pending at exit may reach for it from their destructors.
    static Scheduler* instance = [] {
        auto* s = new Scheduler;
        struct Rearm {
            static void hook() {
                main().reset();
                // ProcessScope::reset forgets the hooks it runs, so this one registers itself
                // again for the next reset. It is not run twice, because the hooks being run were
                // moved to a separate list first.
                ProcessScope::onReset(&Rearm::hook);
            }
        };
        ProcessScope::onReset(&Rearm::hook);
        return s;
    }();
    return *instance;
}

namespace {
// Created at start-up so that its reset hook is older than any singleton's: a new process resets
// the scheduler last, after releases that may still post or cancel.
[[maybe_unused]] Scheduler& startUpScheduler = Scheduler::main();
} // namespace

void Scheduler::post(std::function<void()> block) {
    Item item;
    item.kind = PendingItem::Kind::Block;
    item.block = std::move(block);
    state_->add(0, std::move(item));
}

void Scheduler::postAfter(Seconds delay, std::function<void()> block) {
    Item item;
    item.kind = PendingItem::Kind::Delayed;
    item.block = std::move(block);
    state_->add(delay, std::move(item));
}

void Scheduler::performAfter(const std::shared_ptr<Object>& target, Action action, Seconds delay) {
    performAfter(target, std::move(action), delay, nullptr);
}

void Scheduler::performAfter(const std::shared_ptr<Object>& target, Action action, Seconds delay,
                             std::shared_ptr<Object> argument) {
    if (!target)
        return;
    Item item;
    item.argument = std::move(argument);
    item.kind = PendingItem::Kind::Targeted;
    item.target = target;
    // cancelPerforms finds calls by this key, so it is filled in when the action came without one.
    if (!action.targetKey)
        action.targetKey = target.get();
    item.action = std::move(action);
    state_->add(delay, std::move(item));
}

void Scheduler::cancelPerforms(const Object* target) {
    std::vector<Item> dropped;
    {
        std::lock_guard lock(state_->mutex);
        for (auto it = state_->items.begin(); it != state_->items.end();) {
            const Item& item = it->second;
            if (item.kind == PendingItem::Kind::Targeted && item.action.targetKey == target) {
                dropped.push_back(std::move(it->second));
                it = state_->items.erase(it);
            } else {
                ++it;
            }
        }
    }
    // `dropped` releases the targets here, outside the lock: their destructors may post or cancel.
}

std::shared_ptr<Timer> Scheduler::scheduleTimer(Seconds interval, bool repeats,
                                                std::function<void(Timer&)> fire) {
    auto impl = std::make_unique<Timer::Impl>();
    impl->state = state_;
    impl->interval =
        std::isnan(interval) || interval < minimumTimerInterval ? minimumTimerInterval : interval;
    impl->repeats = repeats;
    impl->fire = std::make_shared<std::function<void(Timer&)>>(std::move(fire));
    Seconds first = impl->interval;
    auto timer = std::make_shared<Timer>(std::move(impl));
    bool wake = false;
    {
        std::lock_guard lock(state_->mutex);
        Item item;
        item.kind = PendingItem::Kind::Timer;
        item.timer = timer;
        // The key is stored under the same lock that makes the item visible, so whoever takes the
        // timer from the queue finds its key set.
        timer->impl_->key = state_->insertLocked(state_->nowLocked() + first, std::move(item));
        wake = state_->source != nullptr;
    }
    if (wake)
        g_main_context_wakeup(g_main_context_default());
    return timer;
}

std::shared_ptr<Timer> Scheduler::scheduleTimer(Seconds interval, bool repeats,
                                                const std::shared_ptr<Object>& target, Action action) {
    if (!target)
        return nullptr;
    if (!action.targetKey)
        action.targetKey = target.get();
    std::string selector = action.selector;
    // The timer itself is passed as the sender, so a method that takes a Timer pointer receives
    // it. The action checks its weak target on each call.
    auto timer = scheduleTimer(interval, repeats, [action = std::move(action)](Timer& t) { action(&t); });
    std::lock_guard lock(state_->mutex);
    timer->impl_->target = target;
    timer->impl_->selector = std::move(selector);
    return timer;
}

std::uint64_t Scheduler::addEndOfTurnHook(std::function<void()> hook) {
    std::lock_guard lock(state_->mutex);
    std::uint64_t id = state_->nextHookId++;
    state_->hooks.emplace_back(id, std::make_shared<std::function<void()>>(std::move(hook)));
    return id;
}

void Scheduler::removeEndOfTurnHook(std::uint64_t id) {
    // Declared before the lock, so it is destroyed after the unlock and the hook's captures are
    // released outside the mutex.
    std::shared_ptr<std::function<void()>> removed;
    std::lock_guard lock(state_->mutex);
    auto& hooks = state_->hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (it->first == id) {
            removed = std::move(it->second);
            hooks.erase(it);
            break;
        }
    }
}

Seconds Scheduler::now() const {
    std::lock_guard lock(state_->mutex);
    return state_->nowLocked();
}

bool Scheduler::isMainThread() const {
    // On Linux the first thread of a process has a thread id equal to the process id.
    return ::gettid() == ::getpid();
}

void Scheduler::sleep(Seconds duration) {
    duration = sanitizedDelay(duration);
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->real) {
            // Virtual sleep only moves the clock. Items that become due run when the queue is next
            // driven, not here.
            state_->virtualNow += duration;
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(duration));
}

void Scheduler::advance(Seconds duration) {
    Seconds until = 0;
    {
        std::lock_guard lock(state_->mutex);
        until = state_->nowLocked() + sanitizedDelay(duration);
    }
    // The end time is fixed beforehand, but the queue is looked at afresh on each step. Advancing
    // by 3 from 0 runs an item due at 1 and also the one it posts for a second later, due at 2.
    while (state_->runNext(until, UINT64_MAX)) {
    }
    std::lock_guard lock(state_->mutex);
    // A callback may have slept past the end time, in which case the clock stays where it is.
    if (!state_->real && state_->virtualNow < until)
        state_->virtualNow = until;
}

bool Scheduler::runOneTurn() {
    Seconds now = this->now();
    return state_->runNext(now, UINT64_MAX);
}

std::size_t Scheduler::runDue() {
    std::size_t ran = 0;
    // The time is read again for each item, so work that becomes due while earlier items run is
    // included.
    while (state_->runNext(now(), UINT64_MAX))
        ++ran;
    return ran;
}

std::vector<PendingItem> Scheduler::pending() const {
    std::vector<PendingItem> list;
    std::lock_guard lock(state_->mutex);
    // The map's order makes the list come out in running order. A repeating timer appears once, at
    // its next due time.
    for (const auto& [key, item] : state_->items) {
        PendingItem p;
        p.due = key.first;
        p.sequence = key.second;
        p.kind = item.kind;
        if (item.kind == PendingItem::Kind::Targeted) {
            p.target = item.action.targetKey;
            p.selector = item.action.selector;
        } else if (item.kind == PendingItem::Kind::Timer) {
            p.target = item.timer->impl_->target.get();
            p.selector = item.timer->impl_->selector;
        }
        list.push_back(std::move(p));
    }
    return list;
}

void Scheduler::attachToGLibMainLoop() {
    std::lock_guard lock(state_->mutex);
    if (state_->source)
        return;
    // Chosen so that the clock continues without a jump: if virtual time was 5, real time starts
    // at 5 and queued due times keep their meaning.
    state_->realOrigin = monotonicSeconds() - state_->virtualNow;
    state_->real = true;
    GSource* source = g_source_new(&sourceFuncs, sizeof(SchedulerSource));
    reinterpret_cast<SchedulerSource*>(source)->state = state_.get();
    g_source_set_name(source, "platform scheduler");
    g_source_attach(source, g_main_context_default());
    state_->source = source;
}

bool Scheduler::isAttachedToGLibMainLoop() const {
    std::lock_guard lock(state_->mutex);
    return state_->source != nullptr;
}

void Scheduler::reset() {
    // Dropping items runs destructors that may post again; those posts are dropped too.
    for (int round = 0; round < 16; ++round) {
        // These locals are destroyed at the end of each round, after the unlock. If a dropped
        // block posts once from a destructor, round 0 drops the block, round 1 drops the new post
        // and round 2 finds nothing and stops. The limit of 16 ends the loop even if destructors
        // keep posting.
        std::map<Key, Item> items;
        decltype(State::hooks) hooks;
        std::vector<std::shared_ptr<std::function<void(Timer&)>>> fires;
        std::vector<std::shared_ptr<Object>> targets;
        GSource* source = nullptr;
        {
            std::lock_guard lock(state_->mutex);
            items.swap(state_->items);
            hooks.swap(state_->hooks);
            std::swap(source, state_->source);
            state_->real = false;
            state_->virtualNow = 0;
            state_->nextSequence = 1;
            for (auto& [key, item] : items) {
                if (item.kind != PendingItem::Kind::Timer)
                    continue;
                auto& t = *item.timer->impl_;
                // Marked invalid and emptied, so that a Timer still held by a caller neither
                // reports itself valid nor keeps its function and target alive.
                t.valid = false;
                fires.push_back(std::move(t.fire));
                targets.push_back(std::move(t.target));
            }
        }
        if (source) {
            // Destroying detaches the source from the main context; the unref then gives up the
            // reference that g_source_new returned.
            g_source_destroy(source);
            g_source_unref(source);
        }
        if (items.empty() && hooks.empty())
            break;
    }
}

// ---- Timer ----

Timer::Timer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because Impl is complete only in this file, and unique_ptr needs the full type to
// delete it.
Timer::~Timer() = default;

void Timer::invalidate() {
    auto state = impl_->state.lock();
    if (!state) {
        impl_->valid = false;
        return;
    }
    // Declared first, released last: the scheduler's item may hold the last reference to us.
    std::shared_ptr<Object> self = weak_from_this().lock();
    Item item;
    std::shared_ptr<std::function<void(Timer&)>> fire;
    std::shared_ptr<Object> target;
    {
        std::lock_guard lock(state->mutex);
        if (!impl_->valid)
            return;
        impl_->valid = false;
        fire = std::move(impl_->fire);
        target = std::move(impl_->target);
        auto it = state->items.find(impl_->key);
        // A one-shot timer's item has already left the queue while its callback runs, and reset
        // restarts the sequence numbers, so the key may be absent or belong to another item. Only
        // an item holding this very timer is removed.
        if (it != state->items.end() && it->second.timer.get() == this) {
            item = std::move(it->second);
            state->items.erase(it);
        }
    }
}

bool Timer::isValid() const {
    return impl_->valid;
}

Seconds Timer::interval() const {
    return impl_->interval;
}

} // namespace platform
