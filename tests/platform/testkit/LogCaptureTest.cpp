// Log capture: lines are kept for the capture's lifetime only, nested captures restore the
// outer one, and never() names the offending line.

#include "platform/testkit/LogCapture.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(LogCaptureTest, NestedCapturesSeeOnlyTheirOwnLines) {
    testkit::LogCapture outer;
    log::write("before");
    {
        testkit::LogCapture inner;
        log::write("inside");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"inside"});
    }
    log::write("after");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(outer.text(), "before\nafter\n");
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST(LogCaptureTest, NeverFailsNamingTheLineThatHoldsTheText) {
    testkit::LogCapture log;
    log::write("sign-in as alice");
    log::write("password hunter2 sent");
    EXPECT_TRUE(log.never("secret"));
    auto result = log.never("hunter2");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("password hunter2 sent"), std::string::npos);
    EXPECT_TRUE(log.contains("alice"));
}
