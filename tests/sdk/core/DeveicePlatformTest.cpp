// The device model name from the machine identifier.

#include "sdk/core/DeveicePlatform.h"
#include "platform/foundation/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(DeveicePlatform, MapsMachineIdentifiersInOrder) {
    struct Case {
        const char* machine;
        const char* model;
    };
    // Some models match by prefix: "iPhone6,9" and even "iPhone6" give the 5S. Others need the
    // exact identifier, so "iPhone4,2" is not taken for a 4S. An unmatched identifier, the empty
    // one included, comes back unchanged.
    const Case cases[] = {
        {"iPhone3,1", "iPhone 4"},
        {"iPhone3,3", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone4,2", "iPhone4,2"},
        {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5C"},
        {"iPhone5,4", "iPhone 5C"},
        {"iPhone6,1", "iPhone 5S"},
        {"iPhone6,9", "iPhone 5S"},
        {"iPhone6", "iPhone 5S"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone7,2", "iPhone 6"},
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
        {"aarch64", "aarch64"},
        {"", ""},
    };
    for (const auto& c : cases) {
        platform::DeviceInfo::overrideMachineIdentifier(c.machine);
        EXPECT_EQ(DeveicePlatform::platform(), c.model) << c.machine;
    }
    // The override outlives the test body, so it is cleared for whatever runs next in the same
    // process.
    platform::DeviceInfo::overrideMachineIdentifier(std::nullopt);
}

} // namespace
