// A wallet-app payment through the desktop, end to end: the running host (the host fixture) opens
// walletapp://pay?... with xdg-open, the registered wallet stand-in answers at once (--auto) and
// opens the return URL, the desktop starts the host again with it, and that start hands it to the
// running instance, whose wallet service reads the result. Everything runs in a private desktop
// (PrivateDesktop: its own XDG data home with both desktop entries registered).

#include "servers/wallet/WalletOrder.h"

#include "platform/foundation/PropertyList.h"
#include "platform/testkit/PrivateDesktop.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace platform;
using servers::WalletOrder;
using testkit::RunningProgram;

constexpr const char* signKey = "round-trip-key";

class WalletRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "xdg-open opens handlers only with a display (scripts/with-xvfb)";
        env.writeBundlePlist(
            "Info.plist",
            Value(Dictionary{
                {"CFBundleIdentifier", "test.wallet.host"},
                {"LSApplicationQueriesSchemes", Array{"walletapp"}},
                {"CFBundleURLTypes",
                 Array{Value(Dictionary{{"CFBundleURLSchemes", Array{"PorvelAliPayScheme778"}}})}}}));
        settings = scratch.path() + "/Settings.plist";
        ASSERT_TRUE(PropertyList::writeFile(
            settings, Value(Dictionary{{WalletOrder::signKeySetting, signKey}}), PropertyList::Format::Xml));
        ASSERT_TRUE(desktop.registerProgram(GH_RUNNING_HOST, hostFlags()));
    }

    std::vector<std::string> hostFlags() const {
        return {"--bundle", env.bundlePath(), "--data-dir", env.dataPath()};
    }

    // Registers the wallet stand-in to answer with `status`, then pays `order` from a running host;
    // answers the host's output once the wallet's result reached it (or it gave up).
    std::vector<std::string> pay(const std::string& order, const std::string& status) {
        EXPECT_TRUE(desktop.registerProgram(GH_WALLET_APP, {"--settings", settings, "--auto", status}));
        auto arguments = hostFlags();
        arguments.insert(arguments.begin(), GH_RUNNING_HOST);
        arguments.insert(arguments.end(), {"--pay", order});
        RunningProgram host(arguments, desktop.programEnvironment());
        EXPECT_TRUE(host.waitForLine("wallet resultStatus=")) << "the result came back to the running host";
        return host.lines();
    }

    static std::string order(const std::string& amount) {
        return WalletOrder{"1001", "PV20261219000" + amount.substr(0, 1), amount, "60钻石"}.signedString(
            signKey);
    }

    testkit::TempAppEnvironment env;
    testkit::TempFolder scratch{"gh-wallet"};
    testkit::PrivateDesktop desktop;
    std::string settings;
};

TEST_F(WalletRoundTripTest, EachStatusOfTheWalletComesBackThroughTheReturnSchemeToTheRunningHost) {
    for (const char* status : {"9000", "6001", "4000"}) {
        const auto lines = pay(order("6.00"), status);
        const std::string result = "wallet resultStatus=" + std::string(status);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(result, 0) == 0; }),
                  1)
            << status << ": the running instance heard the answer once";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.rfind("url PorvelAliPayScheme778://safepay/", 0) == 0;
                                }),
                  1);
    }
}

TEST_F(WalletRoundTripTest, AForgedOrderIsAnsweredWith4000WhateverThePayerWould) {
    std::string forged = order("6.00");
    forged.replace(forged.find("total_amount=6.00"), 17, "total_amount=0.01");
    const auto lines = pay(forged, "9000");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("wallet resultStatus=4000", 0) == 0; }),
              lines.end())
        << testing::PrintToString(lines);
}

} // namespace
