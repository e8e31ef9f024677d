// One running instance per data folder: later starts hand their URL over a real Unix socket, a
// socket left by a crashed instance blocks nothing, and what is not one URL line is refused.

#include "platform/app/InstanceChannel.h"
#include "platform/app/AppLauncher.h"
#include "platform/foundation/DataFolder.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace platform;
using testkit::RunningProgram;

// Filled by the delegate in the test process, which plays the first instance. A URL given to a
// child program can appear here only if it was handed over.
std::vector<std::string> heard;

struct Delegate : ApplicationDelegate {
    bool openURL(Application&, const std::string& url, const std::map<std::string, std::string>&) override {
        heard.push_back(url);
        return true;
    }
};

// Keeps just the permission bits, so the result compares with an octal mode. The struct is zeroed
// first, so a path that cannot be read gives 0, which matches neither expected mode.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// A raw peer on the socket: sends the bytes, closes its side, answers what the instance said.
std::string send(InstanceChannel& channel, const std::string& folder, const std::string& bytes) {
    // Peer and instance share one thread here, so nothing answers unless poll() is called by hand,
    // and a read that waited would hang the test.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/" + InstanceChannel::socketName;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "no connection";
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The instance may close an overlong message early. MSG_NOSIGNAL turns the write into an
        // error that ends the loop, where SIGPIPE would end the test program.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
        channel.poll(); // the instance reads while a long message is still being written
    }
    // Closes the writing side alone. The instance learns that no more bytes will come, which is
    // how a message without a line end can be judged, and the answer can still be read.
    shutdown(fd, SHUT_WR);
    channel.poll();
    char answer[32] = {};
    // The poll just above should already have produced the answer, so a missing one gives an empty
    // string at once.
    const ssize_t n = recv(fd, answer, sizeof answer - 1, MSG_DONTWAIT);
    close(fd);
    return n > 0 ? std::string(answer, static_cast<std::size_t>(n)) : "";
}

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        env.writeBundlePlist("Info.plist", Value(Dictionary{{"CFBundleIdentifier", "test.running"}}));
        AppLauncher::registerDelegateClass("Delegate", [] { return std::make_shared<Delegate>(); });
        // Launches in the test process, because deliverURL needs a running application with a
        // delegate.
        ASSERT_TRUE(AppLauncher::launch("Delegate"));
    }

    // A later start of the host program on the same bundle and data folder.
    std::unique_ptr<RunningProgram> start(std::vector<std::string> more) {
        std::vector<std::string> arguments{GH_RUNNING_HOST, "--bundle", env.bundlePath(), "--data-dir",
                                           env.dataPath()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return std::make_unique<RunningProgram>(arguments);
    }

    testkit::TempAppEnvironment env;
};

TEST_F(InstanceChannelTest, ASecondStartHandsItsUrlToTheFirstAndTheDelegateSeesItOnce) {
    InstanceChannel channel(DataFolder::path());
    // The test claims the folder before any child starts, so the children find a listener and take
    // the second role.
    ASSERT_EQ(channel.claim(), InstanceChannel::Role::First);
    channel.setReceiver([](const std::string& url) { AppLauncher::deliverURL(url); });
    // Nothing in this test calls poll(), so the attached main loop has to serve the socket while
    // the test waits for the child to exit.
    channel.attachToMainLoop();
    // The folder and its socket are open to their owner alone.
    EXPECT_EQ(modeOf(env.dataPath()), 0700u);
    EXPECT_EQ(modeOf(env.dataPath() + "/" + InstanceChannel::socketName), 0600u);

    // The percent escapes must arrive as written, since the comparison below is with the undecoded
    // text.
    const std::string url = "PorvelAliPayScheme778://safepay/?resultStatus=9000&memo=%E6%88%90%E5%8A%9F";
    auto second = start({"--open-url", url});
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_EQ(heard, std::vector<std::string>{url});

    auto bare = start({});
    EXPECT_EQ(bare->waitForExit(), 0) << "a start with nothing to hand over just ends";
    auto refused = start({"--open-url", "not a url"});
    EXPECT_EQ(refused->waitForExit(), 1);
    EXPECT_EQ(heard, std::vector<std::string>{url}) << "the delegate saw the URL once";
}

TEST_F(InstanceChannelTest, ASocketLeftByACrashedInstanceDoesNotBlockANewStart) {
    {
        auto crashed = start({});
        // Waiting for the line makes sure the child is up before it is killed. Killed earlier, it
        // might not have created the socket yet.
        ASSERT_TRUE(crashed->waitForLine("launch")) << "the first instance runs";
        // SIGKILL cannot be caught, so the child gets no chance to remove its socket.
        crashed->signal(SIGKILL);
        crashed->waitForExit();
    }
    ASSERT_TRUE(std::filesystem::exists(env.dataPath() + "/" + InstanceChannel::socketName))
        << "a killed instance leaves its socket file behind";

    InstanceChannel channel(DataFolder::path());
    // The file exists but nobody listens on it, so the claim must tell a leftover file from a live
    // instance.
    ASSERT_EQ(channel.claim(), InstanceChannel::Role::First);
    channel.setReceiver([](const std::string& url) { AppLauncher::deliverURL(url); });
    channel.attachToMainLoop();
    auto second = start({"--open-url", "walletapp://pay?order=1"});
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_EQ(heard, std::vector<std::string>{"walletapp://pay?order=1"});
}

TEST_F(InstanceChannelTest, WhatIsNotOneUrlLineIsRefusedWithALogLineAndTheInstanceGoesOn) {
    InstanceChannel channel(DataFolder::path());
    ASSERT_EQ(channel.claim(), InstanceChannel::Role::First);
    channel.setReceiver([](const std::string& url) { AppLauncher::deliverURL(url); });
    const std::string folder = DataFolder::path();
    // The prefix adds four characters to maxUrlLength, so the URL is over the limit whatever the
    // constant's value.
    const std::string longUrl = "a://" + std::string(InstanceChannel::maxUrlLength, 'x') + "\n";
    // The reason is a piece of the expected log line, so rewording a log message means changing
    // its row here.
    const struct {
        std::string bytes;
        const char* reason;
    } refusedMessages[] = {
        {"", "empty"},
        {"a://b", "no line end"},
        {"\n", "an empty line"},
        {"a://b\nc://d\n", "more than one line"},
        {"a://b c\n", "space"},
        {"a://b\x01\n", "control"},
        {"a://\xe4\xbd\xa0\n", "non-ASCII"},
        {"-x://b\n", "option"},
        {"justtext\n", "not a URL with a scheme"},
        {longUrl, "longer than"},
    };
    // One channel serves all rows, so a refusal that broke the listener would make the next row
    // answer "no connection".
    for (const auto& m : refusedMessages) {
        testkit::LogCapture log;
        EXPECT_EQ(send(channel, folder, m.bytes), "refused\n") << m.reason;
        EXPECT_TRUE(log.contains(m.reason)) << log.text();
        // The raw control byte from the message must not be copied into the log.
        EXPECT_TRUE(log.never("\x01"));
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(send(channel, folder, "PorvelAliPayScheme778://safepay/?resultStatus=6001\n"), "ok\n");
    EXPECT_EQ(heard, std::vector<std::string>{"PorvelAliPayScheme778://safepay/?resultStatus=6001"});
    // Refused and accepted connections alike have to be closed by the instance, or they would add
    // up over its life.
    EXPECT_EQ(channel.openConnections(), 0u);
}

TEST_F(InstanceChannelTest, OnlyOneStartListensOnADataFolder) {
    InstanceChannel first(DataFolder::path());
    // Both channels live in one process, so the claim must exclude a second channel and not merely
    // a second process.
    InstanceChannel second(DataFolder::path());
    EXPECT_EQ(first.claim(), InstanceChannel::Role::First);
    EXPECT_EQ(second.claim(), InstanceChannel::Role::Second);
}

} // namespace
