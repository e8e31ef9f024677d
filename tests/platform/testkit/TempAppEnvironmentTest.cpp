// The temporary application environment: its folders are the ones the program sees, and they are
// gone afterwards together with every cached lookup.

#include "platform/testkit/TempAppEnvironment.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TempAppEnvironmentTest, TheProgramSeesTheTemporaryFoldersUntilTheEnd) {
    std::string root;
    {
        testkit::TempAppEnvironment app;
        // Copied out, because it is needed after the environment is gone.
        root = app.root();
        EXPECT_EQ(Bundle::main()->path(), app.bundlePath());
        EXPECT_EQ(DataFolder::path(), app.dataPath());
        EXPECT_FALSE(FileSystem::exists(app.dataPath())); // made by the first store write

        const std::string written = app.writeBundleFile("a/b c/d.txt", "x");
        // The missing folders on the way are created, and the blank in the name stays as it is.
        EXPECT_EQ(written, app.bundlePath() + "/a/b c/d.txt");
        EXPECT_TRUE(FileSystem::isFile(written));
        app.writeBundlePlist("PV.plist", platform::Dictionary{{"PORVEL_GAMEID", "1"}},
                             PropertyList::Format::Binary);
        // Read back the way a program would, by resource name and type; the reader is not told
        // that the file is binary.
        EXPECT_EQ(PropertyList::readFile(*Bundle::main()->pathForResource("PV", "plist")),
                  Value(platform::Dictionary{{"PORVEL_GAMEID", "1"}}));
        app.writeSettings({{"Key", "value"}});
        EXPECT_EQ(Settings::text("Key"), std::optional<std::string>("value"));

        UserDefaults::standard()->set("k", 1); // flushed when the environment ends
    }
    // The pending default above must not bring the folder back when it is written out at the end.
    EXPECT_FALSE(FileSystem::exists(root));

    testkit::TempAppEnvironment next;
    EXPECT_NE(next.root(), root);
    EXPECT_EQ(Bundle::main()->path(), next.bundlePath());
    // The first environment set both this text and the default "k". Finding either here would mean
    // that a cached value had outlived its files.
    EXPECT_FALSE(Settings::text("Key"));
    EXPECT_FALSE(UserDefaults::standard()->object("k"));
}
