// A wallet-app payment from the payment centre, end to end: the centre orders over real HTTP from
// the stand-in SDK server, the bridge hands the signed order to the wallet app through the desktop
// (xdg-open walletapp://pay?...), the registered wallet stand-in checks the order's sign and
// answers at once (--auto 9000) through the return scheme, the desktop starts the host again
// with the return URL, that start hands it over the instance socket to the running instance —
// this test process, launched like the product — and the URL goes through the wallet service to
// the bridge and the centre, which reports "充值成功" to the game and closes.
//
// Everything outside this process runs in a private desktop (its own XDG folders with the host
// fixture and wallet_app registered); the program launched here opens URLs through xdg-open with
// that desktop's environment (PrivateDesktopUrls).

#include "tests/integration/PayCentreStage.h"
#include "tests/integration/PrivateDesktopUrls.h"

#include "platform/app/AppLauncher.h"
#include "platform/app/InstanceChannel.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/wallet/WalletService.h"
#include "sdk/facade/PvelSDK.h"
#include "sdk/payment/PVPayPlug.h"

#include <cstdlib>

namespace realhttp {
namespace {

// The game's application delegate as far as the wallet's return goes: it hands every URL to the
// SDK facade, which gives one of the return scheme to the wallet service and its result to the
// bridge.
struct GameDelegate : platform::ApplicationDelegate {
    std::vector<std::string> urls;
    bool openURL(platform::Application& application, const std::string& url,
                 const std::map<std::string, std::string>& options) override {
        urls.push_back(url);
        PvelSDK::openURL(application, url, options);
        return true;
    }
};

// The order string that a wallet URL carries (its "order" value, form-decoded).
std::string orderOf(const std::string& walletUrl) {
    const std::string key = "order=";
    const auto start = walletUrl.find(key);
    if (start == std::string::npos)
        return {};
    const auto end = walletUrl.find('&', start);
    std::string value = walletUrl.substr(
        start + key.size(), end == std::string::npos ? std::string::npos : end - start - key.size());
    for (char& c : value)
        if (c == '+')
            c = ' ';
    return platform::text::percentDecode(value);
}

class WalletAppPaymentOverRealHttpTest : public PayCentreStage {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "xdg-open opens handlers only with a display (scripts/with-xvfb)";
        PayCentreStage::SetUp();
        env_->writeBundlePlist(
            "Info.plist",
            platform::Dictionary{{"CFBundleIdentifier", "test.integration.game"},
                                 {"CFBundleName", "IntegrationGame"},
                                 {"LSApplicationQueriesSchemes", platform::Array{"walletapp"}},
                                 {"CFBundleURLTypes",
                                  platform::Array{platform::Dictionary{
                                      {"CFBundleURLSchemes", platform::Array{"PorvelAliPayScheme778"}}}}}});
        const std::string walletSettings = env_->root() + "/WalletSettings.plist";
        ASSERT_TRUE(platform::PropertyList::writeFile(
            walletSettings, platform::Value(platform::Dictionary{{"WalletOrderSignKey", kWalletOrderKey}}),
            platform::PropertyList::Format::Xml));

        desktop_ = std::make_unique<platform::testkit::PrivateDesktop>();
        ASSERT_TRUE(desktop_->registerProgram(
            GH_RUNNING_HOST, {"--bundle", env_->bundlePath(), "--data-dir", env_->dataPath()}));
        if (walletInstalled()) {
            ASSERT_TRUE(
                desktop_->registerProgram(GH_WALLET_APP, {"--settings", walletSettings, "--auto", "9000"}));
        }
        urls_ = std::make_shared<PrivateDesktopUrls>(*desktop_);
        platform::UrlSystem::setShared(urls_);

        // This process is the running instance: launched, with the game screen as the window's
        // root and the floating button on it, and listening on its data folder's socket.
        ui_.setScreenSize({375, 667});
        platform::AppLauncher::registerDelegateClass("GameDelegate", [this] { return delegate_; });
        ASSERT_TRUE(platform::AppLauncher::launch("GameDelegate"));
        game_ = delegate_->window();
        ASSERT_TRUE(game_);
        platform::ViewController::setRootViewController(*game_, std::make_shared<platform::ViewController>());
        helper_ = std::make_shared<HelperButton>();
        game_->addSubview(helper_);
        ui_.settle();
        channel_ = std::make_unique<platform::InstanceChannel>(platform::DataFolder::path());
        ASSERT_EQ(channel_->claim(), platform::InstanceChannel::Role::First);
        channel_->setReceiver([](const std::string& url) { platform::AppLauncher::deliverURL(url); });
        channel_->attachToMainLoop();
    }
    void TearDown() override {
        if (urls_) {
            EXPECT_TRUE(urls_->waitForOpeners()) << "every xdg-open ended";
        }
        platform::UrlSystem::setShared(nullptr);
        urls_.reset();
        channel_.reset();
        PayCentreStage::TearDown();
        desktop_.reset();
    }

    // Whether the desktop has the wallet stand-in, answering every payment with 9000.
    virtual bool walletInstalled() const { return true; }

    std::shared_ptr<GameDelegate> delegate_ = std::make_shared<GameDelegate>();
    std::unique_ptr<platform::testkit::PrivateDesktop> desktop_;
    std::shared_ptr<PrivateDesktopUrls> urls_;
    std::unique_ptr<platform::InstanceChannel> channel_;
};

TEST_F(WalletAppPaymentOverRealHttpTest, ThePaidWalletAppReturnsToTheRunningGameAndTheCentreReportsSuccess) {
    signInPlayer();
    open("6");
    tapTitled("支付宝");
    EXPECT_TRUE(centre()->rowButton(PVNewPayVC::kAlipayStyle)->isSelected());
    tapTitled("立即支付");
    ASSERT_TRUE(waitFor([this] { return !reports_.empty(); }, "the wallet app's answer", 60));

    EXPECT_EQ(reports_, std::vector<Report>{paid("充值成功", "6")});
    ASSERT_EQ(delegate_->urls.size(), 1U) << "one return URL reached the running instance";
    EXPECT_EQ(delegate_->urls[0].rfind("PorvelAliPayScheme778://safepay/?resultStatus=9000&", 0), 0U)
        << delegate_->urls[0];
    closeTransitions();
    EXPECT_FALSE(centre()) << "the centre closed";
    EXPECT_FALSE(helper_->isHidden()) << "the floating button is back";

    // The wallet app was handed the server's signed order for 6 yuan, and nobody logged it.
    const auto& opened = platform::Application::shared()->openedURLs();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].rfind("walletapp://pay?order=", 0), 0U);
    const std::string order = orderOf(opened[0]);
    EXPECT_NE(order.find("&total_amount=6&"), std::string::npos) << order;
    const auto sign = order.find("&sign=");
    ASSERT_NE(sign, std::string::npos);
    EXPECT_TRUE(log_.never(order.substr(sign + 6)));
    const auto orders = database().orders(kPlayer, "", 0, 10);
    ASSERT_EQ(orders.size(), 1U);
    EXPECT_EQ(orders[0].amount, 600);
    EXPECT_EQ(orders[0].cpExtend, "agg-778-1");
}

class WalletAppMissingTest : public WalletAppPaymentOverRealHttpTest {
protected:
    bool walletInstalled() const override { return false; }
};

TEST_F(WalletAppMissingTest, WithoutAWalletAppThePaymentFailsAt4000AndTheOrderIsNotLogged) {
    signInPlayer();
    open("6");
    tapTitled("支付宝");
    tapTitled("立即支付");
    ASSERT_TRUE(waitFor([this] { return !reports_.empty(); }, "the order"));
    EXPECT_EQ(reports_, std::vector<Report>{failed("支付失败", "4000", "6")});
    EXPECT_TRUE(platform::Application::shared()->openedURLs().empty()) << "nothing was opened";
    EXPECT_TRUE(delegate_->urls.empty());
    closeTransitions();
    EXPECT_FALSE(centre()) << "the centre closed";
    EXPECT_TRUE(log_.contains("wallet: the wallet app could not be opened"));
    EXPECT_TRUE(log_.never("walletapp://pay?order=")) << "the signed order stays out of the log";
    EXPECT_TRUE(log_.never("sign%3D"));
}

} // namespace
} // namespace realhttp
