// The main scheduler on the virtual clock: ordering, turns, the two kinds of delayed call,
// timers, blocking and re-entrancy.

#include "platform/foundation/Scheduler.h"
#include "platform/testkit/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using platform::testkit::ClockTest;

namespace {

// Records what ran, with the clock time it ran at.
struct Journal {
    // Each entry reads "what@milliseconds", so one comparison checks both order and time.
    std::vector<std::string> entries;
    // The returned function keeps a pointer to this journal, which must outlive it. The time is
    // read when the function runs, not when it is made.
    std::function<void()> note(std::string what) {
        return [this, what = std::move(what)] { add(what); };
    }
    void add(const std::string& what) {
        // Seconds become whole milliseconds with the fraction cut off: 1.5 gives "@1500".
        entries.push_back(what + "@" + std::to_string(static_cast<int>(Scheduler::main().now() * 1000)));
    }
};

// The target of calls and timers. It logs under its own name into a journal held by reference, and
// can report its own release.
class Target : public Object {
public:
    explicit Target(Journal& journal, std::string name = "t") : journal_(journal), name_(std::move(name)) {}
    // By the time this runs, weak pointers to the target have expired, so onRelease can use the
    // bare address as a key but cannot lock the target again.
    ~Target() override {
        if (onRelease)
            onRelease();
    }
    std::string_view className() const override { return "Target"; }
    virtual void fire() { journal_.add(name_); }
    // Shows in the log whether a timer arrived as the argument or nothing did.
    void fireWith(Timer* timer) { journal_.add(name_ + (timer ? "+timer" : "+none")); }
    std::function<void()> onRelease;

protected:
    Journal& journal_;
    std::string name_;
};

class DerivedTarget : public Target {
public:
    using Target::Target;
    void fire() override { journal_.add("derived"); }
};

using Strings = std::vector<std::string>;

class SchedulerTest : public ClockTest {
protected:
    Journal journal;
};

} // namespace

TEST_F(SchedulerTest, RunsByDueTimeThenPostingOrderWithTheClockAtEachDueTime) {
    auto target = std::make_shared<Target>(journal, "targeted");
    Scheduler& s = scheduler();
    s.postAfter(2.0, journal.note("late"));
    s.post(journal.note("first"));
    s.postAfter(1.0, journal.note("one-a"));
    s.performAfter(target, makeAction(target, "fire", &Target::fire), 1.0);
    s.postAfter(1.0, journal.note("one-b"));
    s.postAfter(0, journal.note("zero-delay"));
    // A negative delay counts as due now. It takes its place in posting order behind the zero
    // delay and does not jump ahead of it.
    s.postAfter(-5, journal.note("negative-delay"));

    testkit::advance(5);

    // Three items share the due time of one second and run in posting order, although one is a
    // targeted call and the others are blocks.
    EXPECT_EQ(journal.entries, (Strings{"first@0", "zero-delay@0", "negative-delay@0", "one-a@1000",
                                        "targeted@1000", "one-b@1000", "late@2000"}));
    // The advance goes on to its full length, past the last item at two seconds.
    EXPECT_DOUBLE_EQ(s.now(), 5.0);
    EXPECT_TRUE(testkit::nothingPending());
}

TEST_F(SchedulerTest, ATurnIsOneItemFollowedByTheEndOfTurnHooks) {
    Scheduler& s = scheduler();
    s.addEndOfTurnHook([&] { journal.entries.emplace_back("layout"); });
    s.post([&] {
        journal.add("a");
        s.post(journal.note("posted-by-a")); // a later turn, even though it is due now
    });
    s.post(journal.note("b"));

    EXPECT_TRUE(s.runOneTurn());
    EXPECT_EQ(journal.entries, (Strings{"a@0", "layout"}));
    // The two are b and the item posted by a, which queued behind b. runDue also takes up items
    // that become due while it works, and the hooks run after each one.
    EXPECT_EQ(s.runDue(), 2u);
    EXPECT_EQ(journal.entries, (Strings{"a@0", "layout", "b@0", "layout", "posted-by-a@0", "layout"}));
    EXPECT_FALSE(s.runOneTurn()); // nothing ran, so no layout pass either
    EXPECT_EQ(journal.entries.size(), 6u);
}

TEST_F(SchedulerTest, HooksCanBeRemovedEvenByAnotherHookDuringTheTurn) {
    Scheduler& s = scheduler();
    std::uint64_t second = 0;
    // The hook captures second by reference, because the id is known only after the next hook has
    // been added.
    s.addEndOfTurnHook([&] {
        journal.entries.emplace_back("first");
        s.removeEndOfTurnHook(second);
    });
    second = s.addEndOfTurnHook([&] { journal.entries.emplace_back("second"); });
    s.post([] {});
    s.post([] {});
    s.runDue();
    // In the first turn the second hook is removed before its place comes, so it never runs. In
    // the second turn the same id is removed again, which does nothing.
    EXPECT_EQ(journal.entries, (Strings{"first", "first"}));
}

TEST_F(SchedulerTest, OnlyDueItemsRunWithoutMovingTheClock) {
    Scheduler& s = scheduler();
    s.postAfter(0.5, journal.note("later"));
    // The one item is not due yet, so neither call runs it or skips the clock ahead to it.
    EXPECT_FALSE(s.runOneTurn());
    EXPECT_EQ(s.runDue(), 0u);
    EXPECT_DOUBLE_EQ(s.now(), 0.0);

    s.advance(0.49);
    EXPECT_TRUE(journal.entries.empty());
    s.advance(0.01);
    EXPECT_EQ(journal.entries, (Strings{"later@500"}));
}

TEST_F(SchedulerTest, ItemsPostedDuringAnAdvanceRunAtTheirOwnDueTimeWithinIt) {
    Scheduler& s = scheduler();
    // The outer item runs at 1, so the inner one falls due at 2, inside the advance to 3. The
    // other falls due at 6 and stays pending.
    s.postAfter(1, [&] {
        journal.add("outer");
        s.postAfter(1, journal.note("inner"));
        s.postAfter(5, journal.note("beyond"));
    });
    s.advance(3);
    EXPECT_EQ(journal.entries, (Strings{"outer@1000", "inner@2000"}));
    EXPECT_DOUBLE_EQ(s.now(), 3.0);
    ASSERT_EQ(s.pending().size(), 1u);
    EXPECT_DOUBLE_EQ(s.pending()[0].due, 6.0);
}

// ---- targeted delayed calls and delayed blocks ----

TEST_F(SchedulerTest, ATargetedCallKeepsItsTargetAliveUntilItRuns) {
    auto target = std::make_shared<Target>(journal);
    std::weak_ptr<Target> weak = target;
    bool releasedBeforeLayout = false;
    // Read after the call's turn, this shows that the finished item lets go of its target before
    // the hooks run, not at some later turn.
    scheduler().addEndOfTurnHook([&] { releasedBeforeLayout = weak.expired(); });
    scheduler().performAfter(target, makeAction(target, "fire", &Target::fire), 1.0);
    target.reset();

    EXPECT_FALSE(weak.expired());
    testkit::advance(1.0);
    EXPECT_EQ(journal.entries, (Strings{"t@1000"}));
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(releasedBeforeLayout);
}

TEST_F(SchedulerTest, CancellingDropsEveryCallForThatTargetAndNothingElse) {
    auto target = std::make_shared<Target>(journal, "cancelled");
    auto other = std::make_shared<Target>(journal, "other");
    std::weak_ptr<Target> weak = target;
    Scheduler& s = scheduler();
    s.performAfter(target, makeAction(target, "fire", &Target::fire), 1.0);
    s.performAfter(target, makeAction(target, "fire", &Target::fire), 2.0);
    s.performAfter(target, makeAction(target, "fireWith:", &Target::fireWith), 3.0);
    // This call has the same method and due time as one on the cancelled target, so only the
    // target tells them apart.
    s.performAfter(other, makeAction(other, "fire", &Target::fire), 1.0);
    // A delayed block that uses the target is not a call on it: cancelling leaves it alone.
    s.postAfter(1.5, [target] { target->fire(); });
    target.reset();

    // The block still owns the target, so the lock succeeds. The temporary pointer lasts until the
    // call returns.
    s.cancelPerforms(weak.lock().get());

    // What remains is the call on the other target and the block; all three calls on the cancelled
    // target are gone, whichever method they name.
    ASSERT_EQ(s.pending().size(), 2u);
    testkit::advance(5);
    EXPECT_EQ(journal.entries, (Strings{"other@1000", "cancelled@1500"}));
    EXPECT_TRUE(weak.expired());
}

TEST_F(SchedulerTest, CancellingReleasesTargetsAtOnceAndTheirReleaseMayScheduleAgain) {
    auto target = std::make_shared<Target>(journal);
    std::weak_ptr<Target> weak = target;
    const Object* key = target.get();
    // A release that reaches back into the scheduler must not deadlock or be lost.
    target->onRelease = [&, key] {
        // The calls for this key are already out of the queue, so the nested cancel finds nothing
        // to do.
        scheduler().cancelPerforms(key);
        scheduler().post(journal.note("posted-on-release"));
    };
    scheduler().performAfter(target, makeAction(target, "fire", &Target::fire), 1.0);
    target.reset();

    // Dropping the call releases the last reference, so the target's destructor runs inside this
    // cancel and enters the scheduler again.
    scheduler().cancelPerforms(key);
    EXPECT_TRUE(weak.expired());
    testkit::advance(2);
    EXPECT_EQ(journal.entries, (Strings{"posted-on-release@0"}));
}

TEST_F(SchedulerTest, ACallRunsTheSubclassOverrideAndPassesNoSender) {
    auto derived = std::make_shared<DerivedTarget>(journal);
    std::shared_ptr<Target> asBase = derived;
    // The action is made from the base type and the base method, yet the virtual call reaches the
    // override. A call scheduled without an argument passes null, hence "+none" below.
    scheduler().performAfter(asBase, makeAction(asBase, "fire", &Target::fire), 0.1);
    scheduler().performAfter(asBase, makeAction(asBase, "fireWith:", &Target::fireWith), 0.2);
    testkit::advance(1);
    EXPECT_EQ(journal.entries, (Strings{"derived@100", "t+none@200"}));
}

TEST_F(SchedulerTest, ACallWithAnArgumentPassesItAndKeepsItAliveUntilTheCallIsDone) {
    auto target = std::make_shared<Target>(journal, "with-argument");
    auto record = scheduler().scheduleTimer(100, false, [](Timer&) {}); // any object will do
    auto other = std::make_shared<Target>(journal, "cancelled-argument");
    std::weak_ptr<Timer> weakRecord = record;
    std::weak_ptr<Target> weakOther = other;
    scheduler().performAfter(target, makeAction(target, "fireWith:", &Target::fireWith), 1.5, record);
    // Moving the argument in leaves the scheduler as its sole owner.
    scheduler().performAfter(target, makeAction(target, "fire", &Target::fire), 9, std::move(other));
    // A valid timer is held by the scheduler itself. Invalidating it first leaves the pending
    // call's argument as its last owner.
    record->invalidate();
    record.reset();
    EXPECT_FALSE(weakRecord.expired());
    testkit::advance(1.5);
    EXPECT_EQ(journal.entries, (Strings{"with-argument+timer@1500"}));
    EXPECT_TRUE(weakRecord.expired());
    // This argument belongs to the call due at 9, which is still waiting. Cancelling by target
    // releases the argument along with the call.
    EXPECT_FALSE(weakOther.expired());
    scheduler().cancelPerforms(target.get());
    EXPECT_TRUE(weakOther.expired());
}

TEST_F(SchedulerTest, ARunningCallMayCancelItsTargetsOtherCalls) {
    auto target = std::make_shared<Target>(journal);
    Scheduler& s = scheduler();
    s.performAfter(target, makeAction(target, "fire", &Target::fire), 2.0);
    s.postAfter(1.0, [&, key = target.get()] {
        journal.add("canceller");
        // Cancelling reaches only what is queued at this moment. The call due at 2 goes, while the
        // one scheduled on the next line runs at 1 + 0.5 = 1.5.
        s.cancelPerforms(key);
        s.performAfter(target, makeAction(target, "fire", &Target::fire), 0.5);
    });
    testkit::advance(3);
    EXPECT_EQ(journal.entries, (Strings{"canceller@1000", "t@1500"}));
}

TEST_F(SchedulerTest, PendingListsItemsInRunOrderWithTargetsAndSelectors) {
    auto target = std::make_shared<Target>(journal);
    Scheduler& s = scheduler();
    s.postAfter(3, [] {});
    s.performAfter(target, makeAction(target, "fire", &Target::fire), 1);
    auto timer = s.scheduleTimer(2, true, target, makeAction(target, "fireWith:", &Target::fireWith));
    s.post([] {});

    auto pending = s.pending();
    ASSERT_EQ(pending.size(), 4u);
    // The list is sorted by due time, 0 to 3, not by the order of scheduling. A block from post is
    // of kind Block, one from postAfter of kind Delayed, and the latter has no target.
    EXPECT_EQ(pending[0].kind, PendingItem::Kind::Block);
    EXPECT_EQ(pending[1].kind, PendingItem::Kind::Targeted);
    EXPECT_EQ(pending[1].target, target.get());
    EXPECT_EQ(pending[1].selector, "fire");
    EXPECT_DOUBLE_EQ(pending[1].due, 1);
    EXPECT_EQ(pending[2].kind, PendingItem::Kind::Timer);
    EXPECT_EQ(pending[2].target, target.get());
    EXPECT_EQ(pending[2].selector, "fireWith:");
    EXPECT_EQ(pending[3].kind, PendingItem::Kind::Delayed);
    EXPECT_EQ(pending[3].target, nullptr);
    EXPECT_NE(testkit::describePending().find("at 1: targeted call Target fire"), std::string::npos);
    EXPECT_FALSE(testkit::nothingPending());
}

// ---- timers ----

TEST_F(SchedulerTest, ARepeatingTimerFiresAtEachIntervalUntilInvalidatedThenReleasesItsWork) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> weak = captured;
    auto timer = scheduler().scheduleTimer(1.0, true, [&, captured](Timer&) {
        ++*captured;
        journal.add("tick");
    });
    // The timer's callback is now the last owner of the counter, so its expiry later shows that
    // the callback was destroyed.
    captured.reset();

    testkit::advance(3.5);
    EXPECT_EQ(journal.entries, (Strings{"tick@1000", "tick@2000", "tick@3000"}));
    EXPECT_TRUE(timer->isValid());
    EXPECT_DOUBLE_EQ(timer->interval(), 1.0);

    // The test keeps the timer object itself, but invalidating it must free the callback at once
    // and take the next tick out of the queue.
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(testkit::nothingPending());
    testkit::advance(5);
    EXPECT_EQ(journal.entries.size(), 3u);
    timer->invalidate(); // twice is harmless
}

TEST_F(SchedulerTest, ATimerMayInvalidateItselfFromItsOwnCallback) {
    int fired = 0;
    // The timer fires at 0.5, 1.0 and 1.5 and ends itself on the third. It is invalidated while
    // its callback is still running, and it goes once the scheduler lets go of it.
    std::weak_ptr<Timer> weak = scheduler().scheduleTimer(0.5, true, [&](Timer& t) {
        if (++fired == 3)
            t.invalidate();
    });
    // Nobody but the scheduler holds it: it lives while valid and goes when invalidated.
    EXPECT_FALSE(weak.expired());
    testkit::advance(10);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(testkit::nothingPending());
}

TEST_F(SchedulerTest, AOneShotTimerFiresOnceAndIsThenInvalid) {
    int fired = 0;
    auto timer = scheduler().scheduleTimer(2.0, false, [&](Timer&) { ++fired; });
    testkit::advance(10);
    EXPECT_EQ(fired, 1);
    // The handle is still held, so this checks the timer's state, not its lifetime.
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(testkit::nothingPending());
}

TEST_F(SchedulerTest, ATargetTimerPassesItselfAsSenderAndHoldsItsTargetOnlyWhileValid) {
    auto target = std::make_shared<Target>(journal);
    std::weak_ptr<Target> weak = target;
    auto timer =
        scheduler().scheduleTimer(1.0, true, target, makeAction(target, "fireWith:", &Target::fireWith));
    target.reset();
    testkit::advance(2);
    // "+timer" shows that the method received the timer as its argument.
    EXPECT_EQ(journal.entries, (Strings{"t+timer@1000", "t+timer@2000"}));
    EXPECT_FALSE(weak.expired());
    timer->invalidate();
    EXPECT_TRUE(weak.expired());
}

TEST_F(SchedulerTest, TimersAndCallsInterleaveByDueTime) {
    auto target = std::make_shared<Target>(journal, "call");
    Scheduler& s = scheduler();
    auto timer = s.scheduleTimer(1.0, true, [&](Timer&) { journal.add("tick"); });
    s.performAfter(target, makeAction(target, "fire", &Target::fire), 2.0);
    s.postAfter(1.5, journal.note("block"));
    testkit::advance(2);
    // The tick at 2 was scheduled when the tick at 1 fired, after the call: the call goes first.
    EXPECT_EQ(journal.entries, (Strings{"tick@1000", "block@1500", "call@2000", "tick@2000"}));
    timer->invalidate();
}

// With a real interval of zero the next due time would never move on and the advance would not
// end. The interval is therefore raised to something above zero, large enough for at most ten
// fires in a millisecond.
TEST_F(SchedulerTest, AZeroIntervalTimerCannotStallTheClock) {
    int fired = 0;
    auto timer = scheduler().scheduleTimer(0, true, [&](Timer&) { ++fired; });
    testkit::advance(0.001);
    EXPECT_GT(fired, 0);
    EXPECT_LE(fired, 10);
    EXPECT_GT(timer->interval(), 0.0);
    timer->invalidate();
}

// ---- blocking ----

TEST_F(SchedulerTest, SleepMovesTheClockAndRunsNothingUntilItEnds) {
    Scheduler& s = scheduler();
    s.postAfter(1.0, journal.note("due-during-sleep"));
    s.sleep(2.0);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_DOUBLE_EQ(s.now(), 2.0);
    // The item fell due at 1 but runs with the clock at 2, because sleeping had already moved it
    // there.
    EXPECT_EQ(s.runDue(), 1u);
    EXPECT_EQ(journal.entries, (Strings{"due-during-sleep@2000"})); // late, never back in time
}

TEST_F(SchedulerTest, SleepingInsideAnItemDelaysEverythingBehindIt) {
    Scheduler& s = scheduler();
    s.post([&] {
        journal.add("sleeper");
        // The sleep uses up part of the advance under way: the clock goes from 0 to 2 inside this
        // item. The item due at 1 then runs at 2, the one due at 3 is on time, and the advance
        // still ends at 4, not 6.
        s.sleep(2.0);
        journal.add("woke");
    });
    s.postAfter(1.0, journal.note("waited"));
    s.postAfter(3.0, journal.note("on-time"));
    testkit::advance(4);
    EXPECT_EQ(journal.entries, (Strings{"sleeper@0", "woke@2000", "waited@2000", "on-time@3000"}));
    EXPECT_DOUBLE_EQ(s.now(), 4.0);
}

TEST_F(SchedulerTest, ATimerSkipsTheFiresABlockedThreadMissed) {
    auto timer = scheduler().scheduleTimer(1.0, true, [&](Timer&) { journal.add("tick"); });
    scheduler().sleep(3.5);
    testkit::runDue();
    testkit::advance(1.0);
    // The fires due at 1, 2 and 3 fell inside the sleep and merge into one late tick at 3.5. The
    // next comes at 4.0, back on the timer's original beat, not an interval after the late tick at
    // 4.5.
    EXPECT_EQ(journal.entries, (Strings{"tick@3500", "tick@4000"}));
    timer->invalidate();
}
