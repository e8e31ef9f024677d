// Device info, wall clock and random source: real answers by default, test overrides dropped by a
// new process, and an advertising identifier that stays the same across runs.

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/SystemClock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>

using namespace platform;

TEST(DeviceInfoTest, TheAdvertisingIdentifierIsAnUpperCaseUuidKeptAcrossProcesses) {
    testkit::TempAppEnvironment app;
    const std::string first = DeviceInfo::advertisingIdentifier();
    // The fixed 4 is the UUID version for random identifiers, and the character from 8, 9, A or B
    // carries the variant bits.
    EXPECT_TRUE(std::regex_match(
        first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << first;
    EXPECT_EQ(DeviceInfo::advertisingIdentifier(), first);
    testkit::startNewProcess();
    EXPECT_EQ(DeviceInfo::advertisingIdentifier(), first);

    // A damaged file is replaced by a new identifier, which then stays.
    std::ofstream(DataFolder::file("advertising-identifier"), std::ios::trunc) << "not-a-uuid";
    testkit::LogCapture log;
    // The restart makes the damaged file count: the identifier has to be read from disk again.
    testkit::startNewProcess();
    const std::string second = DeviceInfo::advertisingIdentifier();
    EXPECT_NE(second, first);
    EXPECT_TRUE(log.contains("malformed"));
    // One more restart shows that the replacement was written to disk and is not made anew on each
    // run.
    testkit::startNewProcess();
    EXPECT_EQ(DeviceInfo::advertisingIdentifier(), second);
}

TEST(DeviceInfoTest, OverridesWinUntilANewProcess) {
    testkit::TempAppEnvironment app;
    // The real value is kept for the comparison after the restart, as it differs from one test
    // machine to the next.
    const std::string realMachine = DeviceInfo::machineIdentifier();
    EXPECT_FALSE(realMachine.empty());
    EXPECT_FALSE(DeviceInfo::osVersion().empty());

    // The two versions get different values, so a getter that answers with the other one's
    // override would be noticed.
    DeviceInfo::overrideOsVersion("14.2");
    DeviceInfo::overrideSystemVersion("9.3");
    DeviceInfo::overrideMachineIdentifier("iPhone6,1");
    DeviceInfo::overrideAdvertisingIdentifier("00000000-0000-0000-0000-000000000001");
    DeviceInfo::overrideBundleIdentifier("com.example.test");
    EXPECT_EQ(DeviceInfo::osVersion(), "14.2");
    EXPECT_EQ(DeviceInfo::systemVersion(), "9.3");
    EXPECT_EQ(DeviceInfo::machineIdentifier(), "iPhone6,1");
    EXPECT_EQ(DeviceInfo::advertisingIdentifier(), "00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(DeviceInfo::bundleIdentifier(), std::optional<std::string>("com.example.test"));

    testkit::startNewProcess();
    EXPECT_EQ(DeviceInfo::machineIdentifier(), realMachine);
    // What the host reports is not known here, so the check is only that the override is gone.
    EXPECT_NE(DeviceInfo::osVersion(), "14.2");
    EXPECT_EQ(DeviceInfo::systemVersion(), DeviceInfo::kDefaultSystemVersion);
    // This environment has no information list, so without the override there is no identifier.
    EXPECT_FALSE(DeviceInfo::bundleIdentifier());
}

// The version the checks compare against comes from the bundle's settings, whatever the Linux
// distribution's os-release or kernel says; the distribution's version stays what osVersion()
// reports.
TEST(DeviceInfoTest, TheSystemVersionIsABundleSettingWithADefault) {
    // An empty setting means that the key is left out, and a null logged text means that nothing
    // at all may be logged.
    struct Case {
        const char* what;
        std::optional<Value> setting;
        std::string expected;
        const char* logged;
    };
    // A number is accepted and turned into text, 12 into "12"; a boolean, an empty text or a word
    // falls back to the default, each with its own message.
    const std::vector<Case> cases = {
        {"no setting", std::nullopt, "13.0", "\"SystemVersion\" is missing"},
        {"a text", Value("9.3"), "9.3", nullptr},
        {"a number", Value(12), "12", nullptr},
        {"a dotted text", Value("10.3.1"), "10.3.1", nullptr},
        {"not a version", Value("ten"), "13.0", "is not a version number"},
        {"an empty text", Value(""), "13.0", "is not a version number"},
        {"not a text", Value(true), "13.0", "is not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh environment, so that neither the settings nor the
        // once-per-process message of the case before carry over.
        testkit::TempAppEnvironment app;
        platform::Dictionary settings;
        if (c.setting)
            settings["SystemVersion"] = *c.setting;
        // The file is written even without the setting, so that case is about a missing key and
        // not about a missing file.
        app.writeSettings(settings);
        // With a value that fits no expected result, this shows that the system version is not
        // taken from the OS version.
        DeviceInfo::overrideOsVersion("6.8.0-45-generic"); // a kernel release: no VERSION_ID
        testkit::LogCapture log;
        EXPECT_EQ(DeviceInfo::systemVersion(), c.expected);
        // The second call must give the same answer without a second message; the count below
        // depends on both calls.
        EXPECT_EQ(DeviceInfo::systemVersion(), c.expected);
        EXPECT_EQ(DeviceInfo::osVersion(), "6.8.0-45-generic");
        const auto lines = log.lines();
        if (c.logged)
            EXPECT_EQ(
                std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }),
                1)
                << "logged once per process";
        else
            EXPECT_TRUE(lines.empty());
    }
}

TEST(DeviceInfoTest, TheWallClockCanBeReplacedUntilANewProcess) {
    const auto real =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A minute of tolerance lets a slow or paused test machine pass, while a wrong unit or epoch
    // still fails.
    EXPECT_NEAR(SystemClock::nowSeconds(), real, 60.0);

    SystemClock::setSource([] { return 1700000000.1239; });
    EXPECT_DOUBLE_EQ(SystemClock::nowSeconds(), 1700000000.1239);
    // The fraction of a millisecond is cut off and not rounded: 1700000000.1239 s is
    // 1700000000123.9 ms and gives ...123, not ...124.
    EXPECT_EQ(SystemClock::nowMilliseconds(), 1700000000123);
    testkit::startNewProcess();
    EXPECT_NEAR(SystemClock::nowSeconds(), real, 60.0);
}

TEST(DeviceInfoTest, RandomNumbersStayInTheirBoundsAndCanBeFixedOrSeeded) {
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        auto n = RandomSource::uniform(10000, 99999);
        ASSERT_GE(n, 10000);
        ASSERT_LE(n, 99999);
        seen.insert(n);
    }
    // 2000 draws from 90000 values should give about 1978 different ones, so 1000 leaves ample
    // room for chance but catches a source that repeats itself.
    EXPECT_GT(seen.size(), 1000u);
    EXPECT_EQ(RandomSource::uniform(5, 5), 5);
    // Bounds given in the wrong order are accepted and still limit the result to 1 to 9.
    auto swapped = RandomSource::uniform(9, 1);
    EXPECT_TRUE(swapped >= 1 && swapped <= 9);

    RandomSource::seed(42);
    const auto a = RandomSource::uniform(0, 1000000);
    // Seeding again restarts the sequence, so the first draw after it equals the first draw
    // before.
    RandomSource::seed(42);
    EXPECT_EQ(RandomSource::uniform(0, 1000000), a);

    // The fixed source ignores the bounds it is given, so 123456 lies above 99999 in the first
    // call and within the range in the second.
    RandomSource::setSource([](std::int64_t, std::int64_t) { return 123456; });
    EXPECT_EQ(RandomSource::uniform(10000, 99999), 99999); // clamped into the bounds
    EXPECT_EQ(RandomSource::uniform(0, 999999), 123456);
    testkit::startNewProcess();
    // The range is about 2^60 wide, so a real draw hitting the fixed number by chance is
    // practically ruled out.
    EXPECT_NE(RandomSource::uniform(0, 1LL << 60), 123456);
}
