// Registering the host with the desktop for its return scheme: the desktop entry, what it refuses
// to write, and a return URL opened through the desktop that reaches the running instance.

#include "platform/app/SchemeRegistration.h"
#include "platform/app/AppLauncher.h"
#include "platform/app/InstanceChannel.h"
#include "platform/foundation/DataFolder.h"
#include "platform/testkit/PrivateDesktop.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace platform;
using testkit::RunningProgram;

// Filled by the instance in the test process, so an entry shows that a program started by the
// desktop passed its URL on.
std::vector<std::string> opened;

struct Delegate : ApplicationDelegate {
    bool openURL(Application&, const std::string& url, const std::map<std::string, std::string>&) override {
        opened.push_back(url);
        return true;
    }
};

// A file that cannot be opened reads as an empty string, so the searches below fail and print an
// empty entry.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SchemeRegistrationTest, TheEntryDeclaresEachSchemeAndRefusesWordsThatWouldChangeTheCommand) {
    SchemeHandler handler{"com.porvel.gamehost",
                          "GameHost",
                          {"/opt/game/host", "--bundle", "/opt/game/bundle"},
                          {"PorvelAliPayScheme778"}};
    const std::string entry = SchemeRegistration::desktopEntry(handler);
    // The command words are joined by spaces and %u is added at the end, the desktop entry code
    // that is replaced by one URL.
    EXPECT_NE(entry.find("Exec=/opt/game/host --bundle /opt/game/bundle %u\n"), std::string::npos) << entry;
    // URL schemes do not depend on case, so the scheme is declared both as given and in lower
    // case.
    EXPECT_NE(
        entry.find(
            "MimeType=x-scheme-handler/PorvelAliPayScheme778;x-scheme-handler/porvelalipayscheme778;\n"),
        std::string::npos)
        << entry;

    // A row spoils one field of an otherwise good handler. A space would split a command word in
    // two, "%f" is itself a field code, and the line break in the name would add a second Exec
    // line.
    const struct {
        SchemeHandler handler;
        const char* why;
    } refused[] = {
        {{"host", "Host", {"/opt/my game/host"}, {"a"}}, "cannot stand in"},
        {{"host", "Host", {"/opt/host", "--x=$(id)"}, {"a"}}, "cannot stand in"},
        {{"host", "Host", {"/opt/host", "%f"}, {"a"}}, "cannot stand in"},
        {{"host", "Host", {"/opt/host", "a;b"}, {"a"}}, "cannot stand in"},
        {{"host", "Host", {"host"}, {"a"}}, "absolute path"},
        {{"../host", "Host", {"/opt/host"}, {"a"}}, "desktop id"},
        {{"host", "Host\nExec=/bin/sh", {"/opt/host"}, {"a"}}, "one line"},
        {{"host", "Host", {"/opt/host"}, {"a;b"}}, "not a URL scheme"},
        {{"host", "Host", {"/opt/host"}, {}}, "no scheme"},
    };
    for (const auto& r : refused) {
        // Declared inside the loop so that a reason left from the row before cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(SchemeRegistration::desktopEntry(r.handler, &error), "");
        EXPECT_NE(error.find(r.why), std::string::npos) << error;
    }
}

class RegisteredHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once, so nothing is launched, claimed or registered without a
        // display.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "xdg-open opens handlers only with a display (scripts/with-xvfb)";
        opened.clear();
        env.writeBundlePlist(
            "Info.plist",
            Value(Dictionary{{"CFBundleIdentifier", "test.running"},
                             {"CFBundleName", "Running"},
                             {"CFBundleURLTypes",
                              Array{Value(Dictionary{{"CFBundleURLSchemes", Array{"PorvelAliPayScheme778",
                                                                                  "gamehostreturn"}}})}}}));
        AppLauncher::registerDelegateClass("Delegate", [] { return std::make_shared<Delegate>(); });
        ASSERT_TRUE(AppLauncher::launch("Delegate"));
        // Claimed before the program is registered, so a copy started by the desktop always finds
        // this instance and hands its URL over.
        ASSERT_EQ(channel.claim(), InstanceChannel::Role::First);
        channel.setReceiver([](const std::string& url) { AppLauncher::deliverURL(url); });
        channel.attachToMainLoop();
        // The registered command carries the same data folder, because that folder decides which
        // socket a later start connects to.
        ASSERT_TRUE(desktop.registerProgram(GH_RUNNING_HOST,
                                            {"--bundle", env.bundlePath(), "--data-dir", env.dataPath()}));
    }

    testkit::TempAppEnvironment env;
    testkit::PrivateDesktop desktop;
    // Must stay below env: its initializer reads the data folder path, and members are built in
    // order of declaration. They are destroyed in reverse, so the channel ends before its folder
    // goes.
    InstanceChannel channel{DataFolder::path()};
};

TEST_F(RegisteredHostTest, TheDesktopKnowsTheHostForItsSchemesAndAReturnUrlReachesTheRunningInstance) {
    // The entry's file name is the bundle identifier followed by ".desktop".
    const std::string entry = readText(desktop.dataHome() + "/applications/test.running.desktop");
    // The arguments given at registration did not contain --open-url; registering adds it before
    // %u, so the URL arrives as that option's value.
    EXPECT_NE(entry.find("Exec=" + std::string(GH_RUNNING_HOST) + " --bundle " + env.bundlePath() +
                         " --data-dir " + env.dataPath() + " --open-url %u"),
              std::string::npos)
        << entry;
    EXPECT_EQ(desktop.handlerOf("PorvelAliPayScheme778"), "test.running.desktop");
    EXPECT_EQ(desktop.handlerOf("gamehostreturn"), "test.running.desktop");

    // xdg-open in its generic way takes a scheme of letters only; GIO (what xdg-open uses on a
    // GNOME desktop) takes the return scheme with its digits.
    const std::string plain = "gamehostreturn://safepay/?resultStatus=9000&memo=a+b";
    RunningProgram xdgOpen({"xdg-open", plain}, desktop.programEnvironment());
    EXPECT_EQ(xdgOpen.waitForExit(), 0);
    const std::string ret = "PorvelAliPayScheme778://safepay/?resultStatus=6001&memo=%E5%8F%96%E6%B6%88";
    RunningProgram gio({"gio", "open", ret}, desktop.programEnvironment());
    EXPECT_EQ(gio.waitForExit(), 0);
    // The opener's exit does not prove that the URL has been delivered, so the wait goes on until
    // both are in. Testing for at least two lets the exact comparison below report an extra one.
    EXPECT_TRUE(RunningProgram::runUntil([] { return opened.size() >= 2; }));
    // The plus sign, the ampersand and the percent escapes must survive the way through the
    // desktop unchanged.
    EXPECT_EQ(opened, (std::vector<std::string>{plain, ret}));
}

} // namespace
