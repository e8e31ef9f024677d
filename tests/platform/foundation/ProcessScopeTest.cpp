// A new process: singletons dropped newest first, the main scheduler empty again at time 0.

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/NewProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

class ProcessScopeTest : public testkit::ClockTest {};

} // namespace

TEST_F(ProcessScopeTest, HooksRunNewestFirstOnceAndHooksAddedMeanwhileWaitForTheNextReset) {
    std::vector<std::string> ran;
    ProcessScope::onReset([&] { ran.emplace_back("older"); });
    // The first reset runs this hook and then the older one. The hook it adds on the way stays out
    // of that pass and runs alone in the second reset; hooks that have run are not run again.
    ProcessScope::onReset([&] {
        ran.emplace_back("newer");
        ProcessScope::onReset([&] { ran.emplace_back("re-created"); });
    });

    testkit::startNewProcess();
    EXPECT_EQ(ran, (std::vector<std::string>{"newer", "older"}));
    testkit::startNewProcess();
    EXPECT_EQ(ran, (std::vector<std::string>{"newer", "older", "re-created"}));
}

TEST_F(ProcessScopeTest, ANewProcessStartsWithAnEmptySchedulerAtTimeZero) {
    Scheduler& s = Scheduler::main();
    auto captured = std::make_shared<int>(1);
    std::weak_ptr<int> weakCapture = captured;
    auto target = std::make_shared<Object>();
    std::weak_ptr<Object> weakTarget = target;
    int ran = 0;
    int layouts = 0;
    // The clock is moved off zero and one item of each kind is left waiting: a delayed block, a
    // targeted call, a repeating timer and an end-of-turn hook.
    s.advance(42);
    s.postAfter(1, [&ran, captured] { ran += *captured; });
    s.performAfter(target, Action{target, target.get(), "noop", [&ran](Object&, Object*) { ++ran; }}, 1);
    auto timer = s.scheduleTimer(1, true, [&ran](Timer&) { ++ran; });
    s.addEndOfTurnHook([&] { ++layouts; });
    // From here the scheduler's items hold the last references, so the weak pointers expire only
    // if the reset really destroys those items.
    captured.reset();
    target.reset();

    testkit::startNewProcess();

    EXPECT_EQ(&Scheduler::main(), &s); // references taken before stay good
    EXPECT_DOUBLE_EQ(s.now(), 0.0);
    EXPECT_TRUE(testkit::nothingPending());
    EXPECT_TRUE(weakCapture.expired());
    EXPECT_TRUE(weakTarget.expired());
    // The test still holds the timer, so the object lives on but must report itself invalid.
    EXPECT_FALSE(timer->isValid());
    // The post gives a surviving hook a turn to run after, and five seconds is past the due time
    // of all the old items.
    s.post([] {});
    s.advance(5);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(layouts, 0);

    // The scheduler is still part of the next process too.
    s.postAfter(1, [] {});
    testkit::startNewProcess();
    EXPECT_TRUE(testkit::nothingPending());
    EXPECT_DOUBLE_EQ(s.now(), 0.0);
}

TEST_F(ProcessScopeTest, WhatADroppedItemPostsFromItsReleaseIsDroppedToo) {
    struct PostsOnRelease {
        ~PostsOnRelease() {
            Scheduler::main().post([] {});
        }
    };
    // After guard.reset() the posted block is the sole owner, so dropping it runs the destructor,
    // which posts again in the middle of the reset. Emptying the queue once would leave that new
    // item behind.
    auto guard = std::make_shared<PostsOnRelease>();
    Scheduler::main().post([guard] {});
    guard.reset();
    testkit::startNewProcess();
    EXPECT_TRUE(testkit::nothingPending());
}

TEST_F(ProcessScopeTest, ANewProcessDetachesFromGLibAndGoesBackToTheVirtualClock) {
    Scheduler::main().attachToGLibMainLoop();
    EXPECT_TRUE(Scheduler::main().isAttachedToGLibMainLoop());
    testkit::startNewProcess();
    EXPECT_FALSE(Scheduler::main().isAttachedToGLibMainLoop());
    Scheduler::main().sleep(100); // virtual again: returns at once
    EXPECT_DOUBLE_EQ(Scheduler::main().now(), 100.0);
}

TEST_F(ProcessScopeTest, ASingletonReleasedByANewProcessCannotLeaveWorkForTheNextOne) {
    struct Session {
        ~Session() {
            Scheduler::main().postAfter(1, [] {});
        }
    };
    // Static, so that the captureless hook can reach it. Its release posts work while the reset
    // hooks are running, so the scheduler must end up empty after that point too.
    static std::shared_ptr<Session> shared;
    shared = std::make_shared<Session>();
    ProcessScope::onReset([] { shared.reset(); });
    testkit::startNewProcess();
    EXPECT_FALSE(shared);
    EXPECT_TRUE(testkit::nothingPending());
}
