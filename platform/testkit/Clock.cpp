/*
 * Gives tests short calls on the main scheduler: moving its clock, running due items and listing
 * what is left. No state is kept here, so the calls act on the same queue as the code under test.
 */
#include "platform/testkit/Clock.h"

#include "platform/testkit/NewProcess.h"

#include <sstream>

namespace platform::testkit {

void advance(Seconds duration) {
    Scheduler::main().advance(duration);
}

std::size_t runDue() {
    return Scheduler::main().runDue();
}

Seconds now() {
    return Scheduler::main().now();
}

namespace {

const char* kindName(PendingItem::Kind kind) {
    switch (kind) {
    case PendingItem::Kind::Block:
        return "block";
    case PendingItem::Kind::Delayed:
        return "delayed block";
    case PendingItem::Kind::Targeted:
        return "targeted call";
    case PendingItem::Kind::Timer:
        return "timer";
    }
    // Reached only by a value outside the four kinds.
    return "?";
}

} // namespace

std::string describePending() {
    std::ostringstream out;
    for (const PendingItem& item : Scheduler::main().pending()) {
        out << "at " << item.due << ": " << kindName(item.kind);
        // Target and selector are optional: a timer due at 1.5 with neither gives "at 1.5: timer".
        if (item.target)
            out << " " << item.target->className();
        if (!item.selector.empty())
            out << " " << item.selector;
        out << "\n";
    }
    return out.str();
}

::testing::AssertionResult nothingPending() {
    if (Scheduler::main().pending().empty())
        return ::testing::AssertionSuccess();
    // The list goes into the failure message, so a failed test shows what was left.
    return ::testing::AssertionFailure() << "still pending:\n" << describePending();
}

void ClockTest::SetUp() {
    startNewProcess();
}

void ClockTest::TearDown() {
    // Drops leftovers at once, so they cannot run in a later test that does not use this fixture.
    startNewProcess();
}

} // namespace platform::testkit
