#pragma once
// The stage for the payment screens: a throw-away application with its settings, PV.plist and
// the SDK resource bundle of the repository, a signed-in player, the scripted network, wallet and
// web engine, and the game window with a stand-in floating button. The centre is opened through
// its entry and driven through its buttons; what the game hears is kept in order.

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/net/Session.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/net/NetworkScript.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/wallet/ScriptedWalletService.h"
#include "platform/web/ScriptedWebEngine.h"
#include "sdk/core/ShareVale.h"
#include "sdk/payment/PVNewPayVC.h"
#include "sdk/payment/SdkPaymentClasses.h"
#include "tests/sdk/core/CodedBodies.h"
#include "tests/sdk/core/TestGame.h"
#include "tests/sdk/payment/PaymentReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace paymenttest {

inline const std::string advertisingId = "6D1A2B3C-0000-4000-8000-00000000AD1D";

// The floating user-centre button belongs to a module above the payment screens; this stand-in
// answers its class name.
class HelperButtonStandIn : public platform::View {
public:
    using View::View;
    std::string_view className() const override { return "DMNHelperBtn"; }
};

// A pay-way reply offering the way codes in order.
inline platform::Value payWays(const std::vector<std::string>& codes, platform::Value discount = "0.8",
                               platform::Value ttb = "120", platform::Value djq = "30") {
    platform::Array data;
    for (const auto& code : codes)
        data.push_back(platform::Dictionary{{"z", code}, {"d", "http://pay.test/h5?token=tk-" + code}});
    return platform::Dictionary{{"code", "1"}, {"msg", "ok"}, {"data", data},
                                {"ttb", ttb},  {"djq", djq},  {"discount", discount}};
}

class PaymentFixture : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        testgame::copySdkBundle(*env_);
        testgame::writeGameFiles(*env_);
        platform::DeviceInfo::overrideAdvertisingIdentifier(advertisingId);
        ShareVale::sharedInstance()->setUserName("player1");
        ShareVale::sharedInstance()->setSubUserName("player1_a");

        net_ = std::make_unique<platform::testkit::NetworkScript>();
        log_ = std::make_unique<platform::testkit::LogCapture>();
        wallet_ = platform::ScriptedWalletService::install();
        platform::ScriptedWebEngine::install();
        SdkPaymentClasses::registerClasses();

        ui_.setScreenSize({375, 667});
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        platform::ViewController::setRootViewController(*window_, game_);
        window_->makeKeyAndVisible();
        helper_ = std::make_shared<HelperButtonStandIn>(platform::Rect(0, 300, 50, 50));
        window_->addSubview(helper_);
        ui_.advance(0.1);
    }
    void TearDown() override {
        // Animations still in flight hold their views until they end; let them end.
        ui_.advance(1);
        helper_.reset();
        window_.reset();
        game_.reset();
        // The new process drops the screens still up; their release lines are captured too.
        ClockTest::TearDown();
        log_.reset();
        net_.reset();
        env_.reset();
    }

public:
    // ---- the centre ----
    void open(const std::string& money = "6", const std::string& productName = "60钻石") {
        PVNewPayVC::loadToPayVCWithroleid(
            "role-7", "server-2", money, "order-778-1", productName, "钻石礼包",
            [this](const Text& message, const Text& m) { reports_.push_back(paid(message, m)); },
            [this](const Text& message, const Text& code, const Text& m) {
                reports_.push_back(failed(message, code, m));
            });
        ui_.advance(platform::ViewController::kTransitionDuration);
    }
    std::shared_ptr<platform::NavigationController> centreNav() const {
        return std::dynamic_pointer_cast<platform::NavigationController>(game_->presentedViewController());
    }
    // The centre on screen, or nothing once it has closed.
    std::shared_ptr<PVNewPayVC> centre() const {
        const auto nav = centreNav();
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<PVNewPayVC>(nav->viewControllers().front());
    }
    // Opens the centre and answers its pay-way request.
    void openWith(const platform::Value& ways, const std::string& money = "6") {
        open(money);
        answerPayWays(ways);
    }

    // ---- the network ----
    void answerCoded(const std::string& pathSuffix, const platform::Value& reply) {
        const auto id = net_->pending(pathSuffix);
        ASSERT_TRUE(id) << "no request " << pathSuffix;
        net_->reply(*id, 200, "text/html", codedbodies::codedReply(reply));
        settle();
    }
    void answerUndecodable(const std::string& pathSuffix) {
        const auto id = net_->pending(pathSuffix);
        ASSERT_TRUE(id) << "no request " << pathSuffix;
        net_->replyText(*id, 200, "text/html", "<html>busy</html>");
        settle();
    }
    // The wallet-app order goes through the HTTP client (plain JSON).
    void answerJson(const std::string& pathSuffix, const platform::Value& reply) {
        const auto id = net_->pending(pathSuffix);
        ASSERT_TRUE(id) << "no request " << pathSuffix;
        net_->replyJson(*id, reply);
        settle();
    }
    void failRequest(const std::string& pathSuffix) {
        const auto id = net_->pending(pathSuffix);
        ASSERT_TRUE(id) << "no request " << pathSuffix;
        net_->fail(*id, platform::urlLoading::cannotConnectToHost);
        settle();
    }
    void answerPayWays(const platform::Value& reply) { answerCoded("Paysec/getPayWayios", reply); }
    // The fields of the latest request to the path (coded body or form fields).
    platform::Value fieldsOf(const std::string& pathSuffix) const {
        for (std::size_t i = net_->count(); i-- > 0;) {
            const auto request = net_->request(i);
            if (request.url().ends_with(pathSuffix)) {
                if (request.headers().get("Content-Type") == "application/x-www-form-urlencoded")
                    return codedbodies::formFields(net_->bodyText(i));
                return codedbodies::decodeRequest(request.body()).value_or(platform::Value());
            }
        }
        return {};
    }
    bool requested(const std::string& pathSuffix) const { return net_->countEndingWith(pathSuffix) > 0; }

    // ---- looking ----
    void settle() {
        platform::net::Session::shared()->delegateQueue().drain();
        platform::testkit::runDue();
        ui_.settle();
    }
    bool toastShown(const std::string& text) const { return !ui_.findByText(text).empty(); }
    bool helperShown() const { return !helper_->isHidden(); }
    static std::string textOf(const std::shared_ptr<platform::Label>& label) {
        return label ? label->text() : "<no label>";
    }
    static bool struck(const std::shared_ptr<platform::Label>& label) {
        if (!label || !label->attributedText() || label->attributedText()->length() == 0)
            return false;
        platform::TextRange range;
        const auto attributes = label->attributedText()->attributesAt(0, &range);
        return attributes.strikethroughStyle == platform::LineStyle::Single &&
               range.length == label->attributedText()->length();
    }
    // The pay styles whose rows are shown (height above 0), in pay-style order.
    std::vector<std::uint64_t> shownRows() const {
        std::vector<std::uint64_t> shown;
        const auto screen = centre();
        for (std::uint64_t style = 3; style <= 8; ++style) {
            const auto height = screen ? screen->rowHeight(style) : nullptr;
            if (height && height->constant() > 0)
                shown.push_back(style);
        }
        return shown;
    }
    // The pay style of the selected row, 0 for none.
    std::uint64_t selectedRow() const {
        const auto screen = centre();
        std::uint64_t found = 0;
        for (std::uint64_t style = 3; style <= 8; ++style)
            if (screen && screen->rowButton(style) && screen->rowButton(style)->isSelected())
                found = found ? 99 : style; // 99: more than one
        return found;
    }
    void tapRow(std::uint64_t style) { ui_.tap(centre()->rowButton(style)); }
    void tapPay() { ui_.tap(centre()->payBtn()); }
    void capture(const std::string& name) {
        ui_.advance(1.0);
        platform::testkit::Gallery::capture("payment-" + name);
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    std::unique_ptr<platform::testkit::NetworkScript> net_;
    std::unique_ptr<platform::testkit::LogCapture> log_;
    std::shared_ptr<platform::ScriptedWalletService> wallet_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::ViewController> game_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<HelperButtonStandIn> helper_;
    std::vector<Report> reports_;
};

} // namespace paymenttest
