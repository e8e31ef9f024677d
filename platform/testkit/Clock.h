#pragma once
// Clock control for tests: the main scheduler's virtual clock, moved by hand.
//
//     class MyTest : public platform::testkit::ClockTest {};
//     TEST_F(MyTest, Waits) { ...; advance(1.0); EXPECT_TRUE(nothingPending()); }

#include "platform/foundation/Scheduler.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace platform::testkit {

// Runs every item due within `duration`, each at its own due time, then stops the clock there.
void advance(Seconds duration);
// Runs everything due now (and whatever that posts for now); returns how many items ran.
std::size_t runDue();
Seconds now();

// One line per pending item: due time, kind, target class and selector.
std::string describePending();
// For EXPECT_TRUE: fails with the pending list when anything is still scheduled.
::testing::AssertionResult nothingPending();

// A fixture whose tests each run in a new process: the main scheduler is empty and at time 0 when
// the test starts, and whatever the test left pending is dropped when it ends.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static Scheduler& scheduler() { return Scheduler::main(); }
};

} // namespace platform::testkit
