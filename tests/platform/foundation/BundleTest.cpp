// Bundles: the main bundle chosen by flag, environment or default; resources by name and type;
// the information list; the deep listing of a channel-style folder with odd file names.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileSystem.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

// The names are chosen to trip a listing that trims, splits at line breaks, decodes text or sorts
// by locale: each must come back byte for byte.
TEST(BundleTest, DeepListingIsPreOrderInByteOrderWithRawNames) {
    testkit::TempAppEnvironment app;
    const std::string channel = app.makeBundleFolder("PVAppInfo/Channel");
    app.writeBundleFile("PVAppInfo/Channel/10 0\n23", "");
    app.writeBundleFile("PVAppInfo/Channel/8899.txt", "");
    app.writeBundleFile("PVAppInfo/Channel/   ", "");
    app.writeBundleFile("PVAppInfo/Channel/sub/inner b", "");
    app.writeBundleFile("PVAppInfo/Channel/sub/deeper/x", "");
    app.writeBundleFile("PVAppInfo/Channel/Zed", "");
    app.writeBundleFile("PVAppInfo/Channel/\xC3\xA9t\xE9", ""); // not UTF-8 after the first letter
    app.makeBundleFolder("PVAppInfo/Channel/empty");

    auto listing = FileSystem::deepListing(channel);
    ASSERT_TRUE(listing);
    // Bytes compare as unsigned, so the order runs from space (0x20) over digits, "Z" and
    // lower-case letters to 0xC3 at the end. A folder stands directly before its own contents, and
    // an empty one still has its entry.
    const std::vector<std::string> expected = {
        "   ", "10 0\n23",   "8899.txt",     "Zed",         "empty",
        "sub", "sub/deeper", "sub/deeper/x", "sub/inner b", "\xC3\xA9t\xE9",
    };
    EXPECT_EQ(*listing, expected);
}

TEST(BundleTest, DeepListingOfAMissingOrEmptyFolderAndOfAFile) {
    testkit::TempAppEnvironment app;
    // A missing folder gives no value at all, while the empty one below gives a list without
    // entries; callers can tell the two apart.
    EXPECT_FALSE(FileSystem::deepListing(app.bundlePath() + "/PVAppInfo/Channel"));
    const std::string empty = app.makeBundleFolder("PVAppInfo/Channel");
    auto listing = FileSystem::deepListing(empty);
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->empty());
    // writeBundleFile returns the full path of the new file, and a file is no folder to list.
    EXPECT_FALSE(FileSystem::deepListing(app.writeBundleFile("file", "x")));
}

TEST(BundleTest, LinksAreListedButNotFollowed) {
    testkit::TempAppEnvironment app;
    const std::string folder = app.makeBundleFolder("loop");
    app.writeBundleFile("loop/a", "");
    // The link points back at its own folder, so a listing that followed it would go on through
    // self/self/ and so forth.
    ASSERT_EQ(symlink(folder.c_str(), (folder + "/self").c_str()), 0);
    auto listing = FileSystem::deepListing(folder);
    ASSERT_TRUE(listing);
    EXPECT_EQ(*listing, (std::vector<std::string>{"a", "self"}));
}

TEST(BundleTest, ResourcesByNameAndTypeAndNestedBundles) {
    testkit::TempAppEnvironment app;
    app.writeBundlePlist("TBJHPLIST.plist", platform::Dictionary{{"game_id", "778"}});
    app.writeBundleFile("ZIDEZ.bundle/por_phoneNumber.png", "png");
    app.writeBundleFile("ZIDEZ.bundle/scenes/PVUserShow.json", "{}");
    auto main = Bundle::main();
    EXPECT_EQ(main->path(), app.bundlePath());

    // The type is appended after a dot; with an empty type, as in the next check, the name is
    // taken as it stands.
    EXPECT_EQ(main->pathForResource("TBJHPLIST", "plist"), app.bundlePath() + "/TBJHPLIST.plist");
    EXPECT_EQ(main->pathForResource("TBJHPLIST.plist", ""), app.bundlePath() + "/TBJHPLIST.plist");
    // A lookup answers only for something that exists: the same name with another type finds
    // nothing.
    EXPECT_FALSE(main->pathForResource("TBJHPLIST", "json"));
    // An empty name must not resolve to the bundle folder itself, although that folder exists.
    EXPECT_FALSE(main->pathForResource("", ""));

    // A nested bundle is just a folder with an ending, so the resource lookup has to find folders
    // as well as files.
    auto resources = main->pathForResource("ZIDEZ", "bundle");
    ASSERT_TRUE(resources);
    auto sdk = Bundle::atPath(*resources);
    ASSERT_TRUE(sdk);
    EXPECT_TRUE(sdk->pathForResource("por_phoneNumber.png", ""));
    // The third argument is a subfolder: without it the lookup would be for a file directly in the
    // nested bundle.
    EXPECT_EQ(sdk->pathForResource("PVUserShow", "json", "scenes"), *resources + "/scenes/PVUserShow.json");
    // A bundle can be made only from an existing folder; a plain file and a missing path both give
    // none.
    EXPECT_FALSE(Bundle::atPath(app.bundlePath() + "/TBJHPLIST.plist"));
    EXPECT_FALSE(Bundle::atPath(app.bundlePath() + "/none"));

    EXPECT_TRUE(FileSystem::exists(*resources));
    EXPECT_TRUE(FileSystem::isFolder(*resources));
    EXPECT_FALSE(FileSystem::isFile(*resources));
    EXPECT_TRUE(FileSystem::isFile(*main->pathForResource("TBJHPLIST", "plist")));
}

TEST(BundleTest, TheIdentifierComesFromTheInformationListAndIsReadOncePerProcess) {
    testkit::TempAppEnvironment app;
    // This first question is asked before the file exists, and its empty answer is what the cache
    // then holds.
    EXPECT_FALSE(Bundle::main()->identifier());
    app.writeBundlePlist("Info.plist", platform::Dictionary{{"CFBundleIdentifier", "com.example.game"}},
                         PropertyList::Format::Binary);
    EXPECT_FALSE(Bundle::main()->identifier()); // cached for this process
    testkit::startNewProcess();
    EXPECT_EQ(Bundle::main()->identifier(), std::optional<std::string>("com.example.game"));
    EXPECT_EQ(DeviceInfo::bundleIdentifier(), std::optional<std::string>("com.example.game"));

    app.writeBundleFile("Info.plist", "broken");
    // The capture has to be in place before the identifier is read again below, since that read
    // writes the message.
    testkit::LogCapture log;
    testkit::startNewProcess();
    EXPECT_FALSE(Bundle::main()->identifier());
    // A broken list counts as no identifier, and the log names the file instead of the lookup
    // failing silently.
    EXPECT_TRUE(log.contains("Info.plist\" is unreadable"));
}

TEST(BundleTest, TheFlagWinsOverTheEnvironmentAndTheDefaultIsBesideTheProgram) {
    testkit::TempAppEnvironment app;
    const std::string other = app.root() + "/other";
    mkdir(other.c_str(), 0700);
    mkdir((other + "2").c_str(), 0700);
    // The test environment already names its own bundle folder, so getting the other path back
    // shows that the flag has precedence.
    CommandLine::set({"game", "--bundle", other});
    testkit::startNewProcess();
    EXPECT_EQ(Bundle::main()->path(), other);
    // The second folder has a name of its own, so an answer left over from the first form of the
    // flag cannot pass here.
    CommandLine::set({"game", "--bundle=" + other + "2"});
    testkit::startNewProcess();
    EXPECT_EQ(Bundle::main()->path(), other + "2");
    // With no arguments the environment's folder counts again. This also keeps the flags from
    // reaching later tests, as the command line is shared by the whole program.
    CommandLine::set(std::vector<std::string>{});
    testkit::startNewProcess();
    EXPECT_EQ(Bundle::main()->path(), app.bundlePath());

    // Hiding the variable leaves neither flag nor environment, so only the default remains.
    Environment::override("GH_BUNDLE_DIR", std::nullopt);
    testkit::LogCapture quiet; // no such folder beside the test program
    testkit::startNewProcess();
    // readlink adds no terminating NUL; the zeroed buffer and the one byte held back provide it.
    char program[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    std::string beside = program;
    // Cuts at the last slash: a program /a/b/tests gives /a/b/bundle.
    beside = beside.substr(0, beside.rfind('/')) + "/bundle";
    EXPECT_EQ(Bundle::main()->path(), beside);
}
