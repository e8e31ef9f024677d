// The credential store: owner-only file and folder, items kept across processes, a corrupt file
// reported without its contents and left alone until the next change, secrets never logged.

#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace platform;

namespace {

// Only the permission bits are kept, so that the result compares directly with 0600 or 0700.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Reads the raw bytes without going through the store, so the checks see what is on disk and not
// what the store makes of it.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

TEST(CredentialStoreTest, ItemsLiveInAnOwnerOnlyFileAndSurviveANewProcess) {
    testkit::TempAppEnvironment app;
    // The capture starts before the first secret is stored, so the checks at the end cover each
    // call of this test.
    testkit::LogCapture log;
    auto store = CredentialStore::standard();
    ASSERT_TRUE(store->setItem("PV_pwd", std::string("hunter2-密码")));
    // Bytes with a NUL and 0xFE show that an item is kept by kind and is not turned into text on
    // its way through the file.
    ASSERT_TRUE(store->setItem("PV_accounts", Bytes{0x00, 0x01, 0xFE}));
    // Setting an existing name replaces its item; both the old and the new secret are looked for
    // in the log later.
    ASSERT_TRUE(store->setItem("PV_pwd", std::string("replaced-secret")));

    EXPECT_EQ(modeOf(store->path()), 0600u);
    EXPECT_EQ(modeOf(DataFolder::path()), 0700u);

    testkit::startNewProcess();
    store = CredentialStore::standard();
    EXPECT_EQ(store->text("PV_pwd"), std::optional<std::string>("replaced-secret"));
    EXPECT_EQ(store->item("PV_accounts"), std::optional<CredentialStore::Item>(Bytes{0x00, 0x01, 0xFE}));
    EXPECT_FALSE(store->text("PV_accounts")); // bytes are not a text
    EXPECT_FALSE(store->item("never-written"));

    ASSERT_TRUE(store->removeItem("PV_pwd"));
    // Removing an item that is already gone counts as success, so callers need not ask first.
    EXPECT_TRUE(store->removeItem("PV_pwd"));
    testkit::startNewProcess();
    EXPECT_FALSE(CredentialStore::standard()->item("PV_pwd"));
    EXPECT_TRUE(log.never("hunter2"));
    EXPECT_TRUE(log.never("replaced-secret"));
}

TEST(CredentialStoreTest, ACorruptFileIsReportedWithoutItsContentsAndKeptUntilTheNextChange) {
    testkit::TempAppEnvironment app;
    // The folder must exist first, because the file is written here directly and not by the store.
    ASSERT_TRUE(DataFolder::ensure());
    const std::string path = DataFolder::file("credentials.plist");
    const std::string corrupt = "<plist><dict><key>PV_pwd</key><string>leaked-secret";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // store opens it.
    std::ofstream(path, std::ios::binary) << corrupt;

    testkit::LogCapture log;
    auto store = CredentialStore::standard();
    EXPECT_FALSE(store->item("PV_pwd"));
    EXPECT_TRUE(log.contains("CredentialStore: cannot read"));
    EXPECT_TRUE(log.never("leaked-secret"));
    testkit::startNewProcess();
    EXPECT_EQ(contentOf(path), corrupt);

    store = CredentialStore::standard();
    EXPECT_TRUE(store->removeItem("absent")); // nothing to delete: still no write
    EXPECT_EQ(contentOf(path), corrupt);
    // The first real change replaces the unreadable file as a whole; nothing of it is carried
    // over.
    ASSERT_TRUE(store->setItem("PV_pwd", std::string("fresh")));
    testkit::startNewProcess();
    EXPECT_EQ(CredentialStore::standard()->text("PV_pwd"), std::optional<std::string>("fresh"));
    // The stream above created the file with default permissions, so owner-only access must come
    // from the store's own write.
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST(CredentialStoreTest, AFailedWriteChangesNothing) {
    testkit::TempAppEnvironment app;
    auto store = CredentialStore::standard();
    ASSERT_TRUE(store->setItem("PV_pwd", std::string("first")));

    testkit::LogCapture log;
    // The switch stays on for both calls below, so setting and removing each fail at the same
    // step.
    AtomicFile::simulateCrashBeforeRename(true);
    EXPECT_FALSE(store->setItem("PV_pwd", std::string("second")));
    EXPECT_FALSE(store->removeItem("PV_pwd"));
    AtomicFile::simulateCrashBeforeRename(false);
    // The failed calls must leave the items in memory as they were too; otherwise the store would
    // answer "second", or nothing, until the next start.
    EXPECT_EQ(store->text("PV_pwd"), std::optional<std::string>("first"));
    EXPECT_TRUE(log.never("second"));
    // After a restart the answer comes from the file, which shows that the disk kept the first
    // value as well.
    testkit::startNewProcess();
    EXPECT_EQ(CredentialStore::standard()->text("PV_pwd"), std::optional<std::string>("first"));
}
