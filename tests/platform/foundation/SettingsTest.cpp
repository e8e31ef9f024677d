// Settings: one property list, read once per process, overridable, missing keys logged by name
// and values never.

#include "platform/foundation/Settings.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Environment.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

// Five keys of four property list types go in and each is read through a typed getter. The file is
// then rewritten behind the getters' back to show when it is read again.
TEST(SettingsTest, TypedGettersReadTheBundleSettingsOnce) {
    testkit::TempAppEnvironment app;
    app.writeSettings({{"SdkBaseUrl", "http://127.0.0.1:8080/"},
                       {"PageGameId", 778},
                       {"SignInDelay", 1.0},
                       {"Embedded", true},
                       {"UserCentreKey", "abcdefghi"}});
    EXPECT_EQ(Settings::path(), app.bundlePath() + "/Settings.plist");
    EXPECT_EQ(Settings::text("SdkBaseUrl"), std::optional<std::string>("http://127.0.0.1:8080/"));
    // A number can be read as text, so 778 gives "778". The reverse does not hold: the next test
    // stores "8080" as text and integer() refuses it.
    EXPECT_EQ(Settings::text("PageGameId"), std::optional<std::string>("778"));
    EXPECT_EQ(Settings::integer("PageGameId"), std::optional<std::int64_t>(778));
    EXPECT_EQ(Settings::real("SignInDelay"), std::optional<double>(1.0));
    EXPECT_EQ(Settings::boolean("Embedded"), std::optional<bool>(true));
    EXPECT_EQ(Settings::all().size(), 5u);

    app.writeSettings({{"SdkBaseUrl", "changed"}});
    EXPECT_EQ(Settings::text("SdkBaseUrl", ""), "http://127.0.0.1:8080/"); // cached for this process
    // Starting a new process drops the cached list, so the next getter reads the rewritten file.
    // Without this call the old address would still be returned.
    testkit::startNewProcess();
    EXPECT_EQ(Settings::text("SdkBaseUrl", ""), "changed");
}

TEST(SettingsTest, MissingAndWrongKeysAreLoggedOnceByNameAndValuesNever) {
    testkit::TempAppEnvironment app;
    app.writeSettings({{"UserCentreKey", "secret-key"}, {"Port", "8080"}});
    testkit::LogCapture log;
    EXPECT_FALSE(Settings::text("NoSuchKey"));
    // The second request for the same absent key hands back the fallback 7 and adds no log line.
    EXPECT_EQ(Settings::integer("NoSuchKey", 7), 7);
    EXPECT_FALSE(Settings::integer("Port")); // a text is not converted
    EXPECT_FALSE(Settings::boolean("UserCentreKey"));
    EXPECT_EQ(Settings::text("UserCentreKey", ""), "secret-key");

    // Four reads fail but three lines appear: the two requests for NoSuchKey share one, and Port
    // and UserCentreKey add one each.
    EXPECT_EQ(log.lines().size(), 3u) << log.text();
    EXPECT_TRUE(log.contains("\"NoSuchKey\" is missing"));
    EXPECT_TRUE(log.contains("\"Port\" is not a number"));
    // UserCentreKey was read once with the wrong type and once correctly, and neither read may put
    // its value in the log.
    EXPECT_TRUE(log.never("secret-key"));
}

// Each of the three files holds a different text under the same key, so the text returned tells
// which file was read.
TEST(SettingsTest, AFlagOrVariableNamesAnotherFileAndAMissingFileIsReported) {
    testkit::TempAppEnvironment app;
    app.writeSettings({{"Where", "bundle"}});
    const std::string other =
        app.writeBundlePlist("elsewhere/Other.plist", platform::Dictionary{{"Where", "variable"}});
    const std::string flagged =
        app.writeBundlePlist("elsewhere/Flag.plist", platform::Dictionary{{"Where", "flag"}});

    Environment::override("GH_SETTINGS", other);
    testkit::startNewProcess();
    EXPECT_EQ(Settings::text("Where"), std::optional<std::string>("variable"));

    // GH_SETTINGS still names the other file here, so getting "flag" proves that the command line
    // wins over the variable.
    CommandLine::set({"game", "--settings", flagged});
    testkit::startNewProcess();
    EXPECT_EQ(Settings::text("Where"), std::optional<std::string>("flag"));
    // The flag has to go before the last step, or it would keep hiding the variable that is about
    // to be changed.
    CommandLine::set(std::vector<std::string>{});

    Environment::override("GH_SETTINGS", app.root() + "/none.plist");
    testkit::LogCapture log;
    testkit::startNewProcess();
    // The bundle's own file still exists and holds "bundle". An empty result therefore shows that
    // an unreadable named file does not fall back to it.
    EXPECT_FALSE(Settings::text("Where"));
    EXPECT_TRUE(log.contains("Settings: cannot read \"" + app.root() + "/none.plist\""));
}
