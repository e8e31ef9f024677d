// Whole-file writes: a reader sees the old file or the new one; a crash before the rename keeps
// the old one.

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The read's status is dropped here, so a test that must tell a missing file from an empty one has
// to look at AtomicFile::read itself.
std::string contentOf(const std::string& path) {
    auto read = AtomicFile::read(path);
    return std::string(read.bytes.begin(), read.bytes.end());
}

// The mask strips the file-type bits, so a regular file's 0100600 compares as plain 0600.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(AtomicFileTest, ACrashBeforeTheRenameLeavesTheOldFileAndAStrayTemporaryFile) {
    testkit::TempAppEnvironment app;
    const std::string path = app.root() + "/store.bin";
    ASSERT_TRUE(AtomicFile::write(path, bytesOf("old"), 0600));

    // The switch is not turned off by hand in this test: the last write can succeed only because
    // startNewProcess() clears it.
    AtomicFile::simulateCrashBeforeRename(true);
    std::string error;
    EXPECT_FALSE(AtomicFile::write(path, bytesOf("new"), 0600, &error));
    EXPECT_FALSE(error.empty());
    testkit::startNewProcess(); // the crash: the stray temporary file stays behind

    EXPECT_EQ(contentOf(path), "old");
    auto listing = FileSystem::deepListing(app.root());
    ASSERT_TRUE(listing);
    int strays = 0;
    // The listing gives names relative to the root, and the temporary file is made beside its
    // target, so its name starts with the prefix without any folder.
    for (const auto& name : *listing)
        strays += name.starts_with(".store.bin.tmp-") ? 1 : 0;
    EXPECT_EQ(strays, 1);

    // The next write goes through in spite of the stray file.
    ASSERT_TRUE(AtomicFile::write(path, bytesOf("newer"), 0600));
    EXPECT_EQ(contentOf(path), "newer");
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    testkit::TempAppEnvironment app;
    const std::string path = app.root() + "/store.bin";
    ASSERT_TRUE(AtomicFile::write(path, bytesOf("old"), 0600));
    // The target is a non-empty folder now: the rename must fail.
    const std::string blocked = app.root() + "/blocked";
    ASSERT_TRUE(AtomicFile::write(blocked + ".keep", bytesOf(""), 0600));
    // The result needs no check: writes do not create parent folders, so without this folder the
    // assertion on "/inside" below would fail.
    mkdir(blocked.c_str(), 0700);
    ASSERT_TRUE(AtomicFile::write(blocked + "/inside", bytesOf("x"), 0600));

    std::string error;
    EXPECT_FALSE(AtomicFile::write(blocked, bytesOf("new"), 0600, &error));
    // The word "rename" shows that the write got as far as its last step, so a temporary file
    // existed and had to be removed again.
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_EQ(contentOf(path), "old");
    auto listing = FileSystem::deepListing(app.root());
    ASSERT_TRUE(listing);
    for (const auto& name : *listing)
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST(AtomicFileTest, WritesTheGivenModeAndReadsTellMissingFromUnreadable) {
    testkit::TempAppEnvironment app;
    const std::string path = app.root() + "/secret";
    ASSERT_TRUE(AtomicFile::write(path, bytesOf("s"), 0600));
    EXPECT_EQ(modeOf(path), 0600u);
    // The mode comes from the argument and not from the file being replaced: 0600 turns into 0644
    // although the contents are the same.
    ASSERT_TRUE(AtomicFile::write(path, bytesOf("s"), 0644));
    EXPECT_EQ(modeOf(path), 0644u);

    // The root exists but is a folder, so reading it is a failure of another kind than a path with
    // nothing there.
    EXPECT_EQ(AtomicFile::read(app.root() + "/none").status, AtomicFile::ReadStatus::Missing);
    EXPECT_EQ(AtomicFile::read(app.root()).status, AtomicFile::ReadStatus::Unreadable);
    EXPECT_FALSE(AtomicFile::write(app.root() + "/no/such/folder/file", bytesOf("x"), 0600));
}
