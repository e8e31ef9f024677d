// What the stores make of files they did not write and of texts no file can hold: no file content
// stops the program or leaves a store unable to save, no write is acknowledged that the next start
// cannot read, and what interrupted writes leave behind is cleared away.

#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"

#include "HandMadePlists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;

namespace {

// Returns the file byte for byte, since binary mode prevents any newline translation. A file that
// cannot be opened gives empty Bytes, not an error.
Bytes contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    return {text.begin(), text.end()};
}

// Goes round the stores to plant arbitrary bytes, replacing earlier content. The temporary stream
// closes at the end of the statement, so the bytes are written out before a store looks at them.
// The folder must already exist, because ofstream does not create it.
void writeRaw(const std::string& path, const Bytes& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
}

struct BadFile {
    const char* name;
    Bytes bytes;
};

// The explicit lengths 7 and 9 count the U+0000 inside each literal; without them the string would
// end just before it. The last entry ends in 0xFF, a byte that never occurs in UTF-8. The text
// "secret-1" is in all three files, so a single log check covers them all.
std::vector<BadFile> filesNoStoreWrites() {
    using namespace handmade;
    return {
        {"a key holding U+0000", oneEntry(utf16(std::u16string(u"PV_\0pwd", 7)), ascii("secret-1"))},
        {"a text holding U+0000", oneEntry(ascii("PV_pwd"), utf16(std::u16string(u"secret-1\0", 9)))},
        {"a text that is not UTF-8", oneEntry(ascii("PV_pwd"), ascii("secret-1\xff"))},
    };
}

} // namespace

// For each bad file the stores go through three stages: reading finds nothing and logs the path,
// the file stays untouched, and a later change saves normally. A new process separates the stages,
// so each result comes from disk and not from memory.
TEST(StoreFilesTest, AFileNoStoreWritesIsCorruptNotFatalAndTheStoreStillSaves) {
    for (const BadFile& bad : filesNoStoreWrites()) {
        SCOPED_TRACE(bad.name);
        testkit::TempAppEnvironment app;
        // Nothing has been stored yet, so the folder is created here for writeRaw to have
        // somewhere to write.
        ASSERT_TRUE(DataFolder::ensure());
        const std::string defaultsFile = DataFolder::file("defaults.plist");
        const std::string credentialsFile = DataFolder::file("credentials.plist");
        writeRaw(defaultsFile, bad.bytes);
        writeRaw(credentialsFile, bad.bytes);

        testkit::LogCapture log;
        EXPECT_FALSE(UserDefaults::standard()->object("PV_pwd"));
        EXPECT_FALSE(CredentialStore::standard()->item("PV_pwd"));
        EXPECT_TRUE(log.contains("UserDefaults: cannot read \"" + defaultsFile + "\""));
        EXPECT_TRUE(log.contains("CredentialStore: cannot read \"" + credentialsFile + "\""));
        EXPECT_TRUE(log.never("secret-1"));
        testkit::startNewProcess();
        // Comparing after the process change also catches a store that writes an empty list over a
        // file it could not read, which would destroy the evidence.
        EXPECT_EQ(contentOf(defaultsFile), bad.bytes) << "left as it is until the next change";
        EXPECT_EQ(contentOf(credentialsFile), bad.bytes);

        // The next change replaces the file with one the next start reads.
        ASSERT_TRUE(UserDefaults::standard()->set("PV_sid", "s-1"));
        // Defaults are flushed explicitly before the restart, while for credentials the result of
        // setItem is itself the acknowledgement that the item was saved.
        EXPECT_TRUE(UserDefaults::standard()->flush());
        EXPECT_TRUE(CredentialStore::standard()->setItem("PV_pwd", std::string("fresh")));
        testkit::startNewProcess();
        EXPECT_EQ(UserDefaults::standard()->text("PV_sid"), std::optional<std::string>("s-1"));
        EXPECT_EQ(CredentialStore::standard()->text("PV_pwd"), std::optional<std::string>("fresh"));
    }
}

// Settings gets the same three files. One bad entry makes the whole list read as empty, with a log
// line in place of a failure.
TEST(StoreFilesTest, ASettingsFileNoStoreWritesReadsAsMissingSettings) {
    for (const BadFile& bad : filesNoStoreWrites()) {
        SCOPED_TRACE(bad.name);
        testkit::TempAppEnvironment app;
        writeRaw(Settings::path(), bad.bytes);
        testkit::LogCapture log;
        EXPECT_TRUE(Settings::all().empty());
        EXPECT_TRUE(log.contains("Settings: cannot read"));
    }
}

// Good values are stored first, then bad ones are offered under the same keys. A refusal must
// leave the earlier value in place, both in the running store and in the file that the next
// process reads.
TEST(StoreFilesTest, ATextNoFileCanHoldIsRefusedAtTheDoorAndNothingStoredIsLost) {
    testkit::TempAppEnvironment app;
    auto defaults = UserDefaults::standard();
    auto credentials = CredentialStore::standard();
    ASSERT_TRUE(defaults->set("PV_username", "alice"));
    ASSERT_TRUE(credentials->setItem("PV_pwd", std::string("good-pw")));

    testkit::LogCapture log;
    // The byte 0xE9 opens a three-byte UTF-8 sequence that never continues, so this text is
    // invalid. The next one is valid UTF-8 but contains U+0000, and needs its length of 3 to keep
    // the "b".
    const std::string notUtf8 = "caf\xe9";
    const std::string withNul("a\0b", 3);
    for (const std::string& bad : {notUtf8, withNul}) {
        EXPECT_FALSE(defaults->set("PV_username", bad));
        EXPECT_FALSE(defaults->set(bad, "value"));
        // The bad text sits inside a dictionary here, so checking only the top-level value would
        // let it through.
        EXPECT_FALSE(defaults->set("roleInfo", Dictionary{{"roleName", bad}}));
        EXPECT_FALSE(credentials->setItem("PV_pwd", bad));
        EXPECT_FALSE(credentials->setItem(bad, std::string("value")));
    }
    EXPECT_TRUE(log.contains("\"PV_username\" cannot be stored"));
    EXPECT_TRUE(log.contains("CredentialStore: cannot write"));
    // A refused value left in memory could spoil this save, and "alice" would be lost with it.
    EXPECT_TRUE(defaults->flush());

    testkit::startNewProcess();
    EXPECT_EQ(UserDefaults::standard()->text("PV_username"), std::optional<std::string>("alice"));
    EXPECT_EQ(CredentialStore::standard()->text("PV_pwd"), std::optional<std::string>("good-pw"));
    EXPECT_TRUE(log.never("good-pw"));
}

// A leftover is recognised by its full name: a dot, the store's file name, ".tmp-" and six
// characters. The other files each miss one part, such as eight characters in "toolong7" or no
// leading dot, and must survive.
TEST(StoreFilesTest, TemporaryFilesOfInterruptedWritesGoWhenTheStoreOpens) {
    testkit::TempAppEnvironment app;
    ASSERT_TRUE(DataFolder::ensure());
    const auto inFolder = [](const std::string& name) { return DataFolder::file(name); };
    const std::vector<std::string> stale = {".defaults.plist.tmp-a1B2c3", ".credentials.plist.tmp-Zz9Yy8"};
    const std::vector<std::string> others = {".defaults.plist.tmp-toolong7", "defaults.plist.tmp-a1B2c3",
                                             ".other.plist.tmp-a1B2c3", "advertising-identifier"};
    for (const std::string& name : stale)
        writeRaw(inFolder(name), Bytes{'o', 'l', 'd'});
    for (const std::string& name : others)
        writeRaw(inFolder(name), Bytes{'k', 'e', 'e', 'p'});

    testkit::LogCapture log;
    // The key does not matter. These first reads open the stores, and opening is what triggers the
    // clearing.
    EXPECT_FALSE(UserDefaults::standard()->object("anything"));
    EXPECT_FALSE(CredentialStore::standard()->item("anything"));
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(inFolder(name))) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(std::filesystem::exists(inFolder(name))) << name;
    // Both leftovers lie in the same folder, so a count of 1 for each store shows that it removes
    // only files named after its own.
    EXPECT_TRUE(log.contains("UserDefaults: removed 1 temporary files"));
    EXPECT_TRUE(log.contains("CredentialStore: removed 1 temporary files"));
}
