// User defaults: typed reads as the platform gave them, values kept across processes, a corrupt
// file reported and left alone until the next change.

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The stream is a temporary, so it is flushed and closed before the function returns and the next
// reader sees the whole content.
void writeRaw(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

} // namespace

TEST(UserDefaultsTest, TypedReadsFollowThePlatformRules) {
    testkit::TempAppEnvironment app;
    auto defaults = UserDefaults::standard();
    // One stored value and what each typed read makes of it; text is nullopt for kinds without a
    // text, here arrays and bytes.
    struct Case {
        Value stored;
        std::optional<std::string> text;
        std::int32_t integer;
        bool boolean;
    };
    // Texts and numbers overflow differently: the text "99999999999" is clamped to 2147483647,
    // while the number 4294967298 (2^32 + 2) keeps its low 32 bits and reads as 2. A boolean is
    // not just a nonzero integer either: "yes" and "True" are true although their integer is 0.
    const Case cases[] = {
        {"abc", "abc", 0, false},
        {"12abc", "12abc", 12, true},
        {"  -7", "  -7", -7, true},
        {"yes", "yes", 0, true},
        {"True", "True", 0, true},
        {"no", "no", 0, false},
        {"0", "0", 0, false},
        {"00012", "00012", 12, true},
        {"99999999999", "99999999999", 2147483647, true},
        {5, "5", 5, true},
        {0, "0", 0, false},
        {6.5, "6.5", 6, true},
        {true, "1", 1, true},
        {false, "0", 0, false},
        {Value(4294967298LL), "4294967298", 2, true}, // kept to its low 32 bits
        {Value(-1LL), "-1", -1, true},
        {platform::Array{1}, std::nullopt, 0, false},
        {Bytes{1}, std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        // All rounds write the same key, so each one also checks that a value of another kind
        // replaces the old one.
        ASSERT_TRUE(defaults->set("key", c.stored));
        EXPECT_EQ(defaults->text("key"), c.text) << textForm(c.stored);
        EXPECT_EQ(defaults->integer("key"), c.integer) << textForm(c.stored);
        EXPECT_EQ(defaults->boolean("key"), c.boolean) << textForm(c.stored);
        // The untyped read keeps the kind: a stored 5 comes back as a number even though text
        // gives "5".
        EXPECT_EQ(defaults->object("key"), c.stored);
    }
    // A key that was never set reads as zero, false or nullopt, without an error.
    EXPECT_DOUBLE_EQ(defaults->real("missing"), 0);
    EXPECT_EQ(defaults->integer("missing"), 0);
    EXPECT_FALSE(defaults->boolean("missing"));
    EXPECT_FALSE(defaults->text("missing"));
    EXPECT_FALSE(defaults->object("missing"));
}

TEST(UserDefaultsTest, FlushedAndPendingValuesSurviveANewProcessAndRemovalsToo) {
    testkit::TempAppEnvironment app;
    auto defaults = UserDefaults::standard();
    defaults->set("PV_LoginStyle", 2);
    defaults->set("PV_username", "");
    defaults->set("gone", "soon");
    // Splits the changes in two: the three values above are on disk, the removal and the
    // dictionary below are still pending when the new process starts.
    ASSERT_TRUE(defaults->flush());
    defaults->remove("gone");
    defaults->set("roleInfo", platform::Dictionary{{"roleId", "r1"}, {"zoneName", "一区"}}); // not flushed
    defaults.reset();

    testkit::startNewProcess();
    auto next = UserDefaults::standard();
    EXPECT_EQ(next->integer("PV_LoginStyle"), 2);
    // A stored empty text stays a present value; it must not come back as missing.
    EXPECT_EQ(next->text("PV_username"), std::optional<std::string>(""));
    EXPECT_FALSE(next->object("gone"));
    EXPECT_EQ(next->object("roleInfo"), Value(platform::Dictionary{{"roleId", "r1"}, {"zoneName", "一区"}}));
}

TEST(UserDefaultsTest, ACorruptFileIsReportedReadAsEmptyAndKeptUntilTheNextChange) {
    testkit::TempAppEnvironment app;
    // The folder has to exist before writeRaw runs, since opening an output stream creates no
    // directories.
    ASSERT_TRUE(DataFolder::ensure());
    const std::string path = DataFolder::file("defaults.plist");
    writeRaw(path, "garbage, not a property list");

    // Capturing starts before the defaults are opened and read, so the report about the unreadable
    // file cannot slip past.
    testkit::LogCapture log;
    auto defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults->object("PV_username"));
    EXPECT_TRUE(log.contains("cannot read \"" + path + "\""));
    EXPECT_TRUE(defaults->flush()); // nothing changed: nothing written
    testkit::startNewProcess();
    EXPECT_EQ(contentOf(path), "garbage, not a property list");

    defaults = UserDefaults::standard();
    // The first real change is what allows the flush to replace the garbage with a readable file.
    defaults->set("PV_sid", "s-1");
    ASSERT_TRUE(defaults->flush());
    testkit::startNewProcess();
    EXPECT_EQ(UserDefaults::standard()->text("PV_sid"), std::optional<std::string>("s-1"));
}

TEST(UserDefaultsTest, AValueWithANullIsRefusedAndTheOldValueStays) {
    testkit::TempAppEnvironment app;
    testkit::LogCapture log;
    auto defaults = UserDefaults::standard();
    defaults->set("PV_ptbValue", "12");
    EXPECT_FALSE(defaults->set("PV_ptbValue", Value()));
    // The check goes into containers: a null inside a dictionary refuses the whole value, just as
    // a bare null does.
    EXPECT_FALSE(defaults->set("PV_ptbValue", platform::Dictionary{{"a", Value()}}));
    EXPECT_EQ(defaults->text("PV_ptbValue"), std::optional<std::string>("12"));
    EXPECT_TRUE(log.contains("\"PV_ptbValue\" cannot be stored"));
}

TEST(UserDefaultsTest, AFailedFlushKeepsTheChangesPendingAndTheOldFile) {
    testkit::TempAppEnvironment app;
    auto defaults = UserDefaults::standard();
    defaults->set("PV_noticeId", "n1");
    ASSERT_TRUE(defaults->flush());

    testkit::LogCapture log;
    // From here memory holds "n2" and the file "n1", which lets the checks tell the pending value
    // from the stored one.
    defaults->set("PV_noticeId", "n2");
    AtomicFile::simulateCrashBeforeRename(true);
    EXPECT_FALSE(defaults->flush());
    EXPECT_TRUE(log.contains("the changes stay pending"));
    // The switch is static and not tied to this object, so it has to be turned off again before
    // the flush that should succeed.
    AtomicFile::simulateCrashBeforeRename(false);
    {
        // A second object on the same path shows what the file holds, not the pending value in
        // defaults.
        UserDefaults reader(defaults->path());
        EXPECT_EQ(reader.text("PV_noticeId"), std::optional<std::string>("n1"));
    }
    // Nothing is set between the two flushes, so "n2" can reach the file only because the failed
    // flush kept it pending.
    EXPECT_TRUE(defaults->flush());
    UserDefaults reader(defaults->path());
    EXPECT_EQ(reader.text("PV_noticeId"), std::optional<std::string>("n2"));
}
