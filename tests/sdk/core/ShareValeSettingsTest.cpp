// Settings of the shared store: "PV.plist" and the channel folder of a temporary main bundle,
// cached once found, read again in a new process.

#include "platform/foundation/DeviceInfo.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "sdk/core/ShareVale.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::Dictionary;
using platform::Value;
using platform::testkit::startNewProcess;
using platform::testkit::TempAppEnvironment;

// The game id is a text and the app id a number on purpose, so both kinds of entry are read. The
// agent is the channel id used when the channel folder gives none.
const Dictionary pvPlist = {
    {"PORVEL_GAMEID", "778"},
    {"PORVEL_APPID", 1001},
    {"PORVEL_AGENT", "agent-7"},
    {"PORVEL_APPKEY", "key-1"},
};

TEST(ShareValeSettings, ReadsThePropertyListOfTheMainBundle) {
    TempAppEnvironment env;
    env.writeBundlePlist("PV.plist", pvPlist);
    platform::DeviceInfo::overrideOsVersion("12.5");

    auto vale = ShareVale::sharedInstance();
    EXPECT_EQ(vale->gameID(), "778");
    EXPECT_EQ(vale->appID(), "1001"); // a number in the list reads as its decimal text
    EXPECT_EQ(vale->appKey(), "key-1");
    EXPECT_EQ(vale->chanelid(), "agent-7");
    // Not taken from the list, which has no entry for it; neither is the version, which comes from
    // the device override above.
    EXPECT_EQ(vale->phoneType(), "3");
    EXPECT_EQ(vale->version(), "12.5");
    ASSERT_TRUE(vale->getPVPlist());
    // The whole dictionary is returned, not just the entries that have a getter.
    EXPECT_EQ(vale->getPVPlist()->size(), 4U);
}

TEST(ShareValeSettings, FoundValuesAreCachedUntilANewProcess) {
    TempAppEnvironment env;
    env.writeBundlePlist("PV.plist", pvPlist);
    EXPECT_EQ(ShareVale::sharedInstance()->gameID(), "778");

    Dictionary changed = pvPlist;
    changed["PORVEL_GAMEID"] = "900";
    env.writeBundlePlist("PV.plist", changed);
    // gameID() keeps the first value it found, while getPVPlist() reads the file again on each
    // call. After a change to the file the two can therefore disagree within one process.
    EXPECT_EQ(ShareVale::sharedInstance()->gameID(), "778");
    EXPECT_EQ(ShareVale::sharedInstance()->getPVPlist()->at("PORVEL_GAMEID"), Value("900"));

    startNewProcess();
    EXPECT_EQ(ShareVale::sharedInstance()->gameID(), "900");

    changed["PORVEL_GAMEID"] = "901";
    env.writeBundlePlist("PV.plist", changed);
    // Dropping the instance drops its cached values too, so the next one reads the file without a
    // new process.
    ShareVale::distroyInstance();
    EXPECT_EQ(ShareVale::sharedInstance()->gameID(), "901");
}

TEST(ShareValeSettings, MissingValuesAreLookedUpAgain) {
    TempAppEnvironment env;
    // The same instance is used to the end, so values that appear later come from repeated lookups
    // and not from a fresh object.
    auto vale = ShareVale::sharedInstance();
    EXPECT_FALSE(vale->getPVPlist());
    EXPECT_FALSE(vale->gameID());
    EXPECT_FALSE(vale->chanelid());

    // A list without the wanted entry counts as not found, just like a missing file. Only values
    // that were found are kept, which is why the full list below still takes effect.
    env.writeBundlePlist("PV.plist", Dictionary{{"PORVEL_APPID", "5"}});
    EXPECT_FALSE(vale->gameID());
    EXPECT_EQ(vale->appID(), "5");
    EXPECT_FALSE(vale->chanelid());

    env.writeBundlePlist("PV.plist", pvPlist);
    EXPECT_EQ(vale->gameID(), "778");
    EXPECT_EQ(vale->chanelid(), "agent-7");

    // The system's version likewise: no version is not kept, the first one found is.
    platform::DeviceInfo::overrideOsVersion("");
    EXPECT_FALSE(vale->version());
    platform::DeviceInfo::overrideOsVersion("13.1");
    EXPECT_EQ(vale->version(), "13.1");
    platform::DeviceInfo::overrideOsVersion("14");
    EXPECT_EQ(vale->version(), "13.1");
}

TEST(ShareValeSettings, AFileThatIsNotADictionaryGivesNothing) {
    TempAppEnvironment env;
    // First a file that cannot be parsed, then a valid list whose top level is an array; both
    // count as no settings.
    env.writeBundleFile("PV.plist", "not a property list");
    EXPECT_FALSE(ShareVale::sharedInstance()->getPVPlist());
    EXPECT_FALSE(ShareVale::sharedInstance()->gameID());

    env.writeBundlePlist("PV.plist", platform::Array{"778"});
    EXPECT_FALSE(ShareVale::sharedInstance()->getPVPlist());
}

struct ChannelCase {
    const char* name;
    std::vector<std::string> files; // created under PVAppInfo/Channel; empty: an empty folder
    // Needed besides the file names because an empty folder and a missing one are separate cases,
    // though both end at the default.
    bool folder;
    std::optional<std::string> expected;
};

TEST(ShareValeSettings, ChannelIdFromTheChannelFolder) {
    // The id is the name of the first entry, with spaces and line feeds removed: "12 3\n4 \n"
    // becomes "1234". Three spaces become "", which still counts as found and blocks the default.
    // Of "300" and "200" the second is taken although it was created last.
    const std::vector<ChannelCase> cases = {
        {"digits with spaces and line feeds", {"12 3\n4 \n"}, true, "1234"},
        {"a name with an extension keeps it", {"10086.txt"}, true, "10086.txt"},
        {"spaces only give the empty id, not the default", {"   "}, true, ""},
        {"carriage returns and tabs stay", {"12\r\t3"}, true, "12\r\t3"},
        {"the first entry in listing order", {"300", "200"}, true, "200"},
        {"a nested entry is listed after its folder", {"sub/55"}, true, "sub"},
        {"an empty folder falls back to the default", {}, true, "agent-7"},
        {"no folder falls back to the default", {}, false, "agent-7"},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempAppEnvironment env;
        env.writeBundlePlist("PV.plist", pvPlist);
        if (c.folder)
            env.makeBundleFolder("PVAppInfo/Channel");
        // The files are empty, since only their names matter. A nested path such as "sub/55" also
        // creates "sub", and that is the entry found first.
        for (const std::string& file : c.files)
            env.writeBundleFile("PVAppInfo/Channel/" + file, "");
        EXPECT_EQ(ShareVale::sharedInstance()->chanelid(), c.expected);
    }
}

TEST(ShareValeSettings, CachedChannelWinsOverAFolderAddedLater) {
    TempAppEnvironment env;
    env.writeBundlePlist("PV.plist", pvPlist);
    EXPECT_EQ(ShareVale::sharedInstance()->chanelid(), "agent-7");

    // On a first lookup the folder comes before the agent of the property list, but a channel id
    // already cached is not looked up again. Only the new process sees the folder.
    env.writeBundleFile("PVAppInfo/Channel/20001", "");
    EXPECT_EQ(ShareVale::sharedInstance()->chanelid(), "agent-7");

    startNewProcess();
    EXPECT_EQ(ShareVale::sharedInstance()->chanelid(), "20001");
}

TEST(ShareValeSettings, CopySettersReplaceTheCachedValue) {
    TempAppEnvironment env;
    env.writeBundlePlist("PV.plist", pvPlist);
    auto vale = ShareVale::sharedInstance();
    vale->setGameID("1");
    vale->setChanelid("c");
    EXPECT_EQ(vale->gameID(), "1");
    EXPECT_EQ(vale->chanelid(), "c");
    // Setting nothing clears the cached value and does not store an absence, so the next read goes
    // back to the list and finds "778".
    vale->setGameID(std::nullopt);
    EXPECT_EQ(vale->gameID(), "778");
}

TEST(ShareValeSettings, ConcurrentFirstCallsShareOneInstance) {
    TempAppEnvironment env;
    // Sized before the threads start and not changed afterwards, so each thread writes to its own
    // element and needs no lock. The results are read only after all have been joined.
    std::vector<std::shared_ptr<ShareVale>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = ShareVale::sharedInstance(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& vale : seen)
        EXPECT_EQ(vale, seen.front());

    startNewProcess();
    // The vector still owns the old instance, so the new one cannot have the same address.
    EXPECT_NE(ShareVale::sharedInstance(), seen.front());
}

} // namespace
