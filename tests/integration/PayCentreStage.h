#pragma once
// The payment centre over real HTTP: a player signed up and signed in on the stand-in SDK server
// (through the SDK's own requests), the floating button in the game window, and the centre
// opened through its entry with what the game hears kept in order.

#include "tests/integration/RealHttpStage.h"

#include "platform/ui/NavigationController.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/core/ShareVale.h"
#include "sdk/payment/PVNewPayVC.h"
#include "sdk/payment/SdkPaymentClasses.h"
#include "tests/sdk/payment/PaymentReport.h"

namespace realhttp {

using Text = std::optional<std::string>;

using paymenttest::failed;
using paymenttest::paid;
using paymenttest::Report;

class PayCentreStage : public RealHttpStage {
protected:
    static constexpr const char* kPlayer = "player01";

    void SetUp() override {
        RealHttpStage::SetUp();
        SdkPaymentClasses::registerClasses();
    }
    void TearDown() override {
        ui_.advance(1); // animations in flight hold their views until they end
        helper_.reset();
        RealHttpStage::TearDown();
    }

    // The game's window with the floating button, as a signed-in game shows it.
    void showGameWithHelperButton() {
        showGame();
        helper_ = std::make_shared<HelperButton>();
        game_->addSubview(helper_);
        ui_.settle();
    }

    // Signs the player up and in through the SDK's requests and keeps the state the sign-in
    // screen would keep: name, session and the first sub-account.
    void signInPlayer() {
        std::shared_ptr<RegisterResult> registered;
        PVLoginAPI::registerNewWithUsername(
            std::string(kPlayer), std::string("Pass-Word-1"),
            [&](const std::shared_ptr<RegisterResult>& r) { registered = r; }, nullptr);
        ASSERT_TRUE(waitFor([&] { return registered != nullptr; }, "the sign-up"));
        std::shared_ptr<LoginResult> login;
        PVLoginAPI::LonginWithUsername(
            std::string(kPlayer), std::string("Pass-Word-1"),
            [&](const std::shared_ptr<LoginResult>& r) { login = r; }, nullptr);
        ASSERT_TRUE(waitFor([&] { return login != nullptr; }, "the sign-in"));
        auto vale = ShareVale::sharedInstance();
        vale->setUserName(login->userName());
        vale->setSid(login->sid());
        DMNSubNameModel::List subs;
        PVLoginAPI::getSubNameListWithUserName(
            std::string(kPlayer), [&](const DMNSubNameModel::List& l) { subs = l; }, nullptr);
        ASSERT_TRUE(waitFor([&] { return !subs.empty(); }, "the sub-accounts"));
        vale->setSubUserName(subs.front()->username());
    }

    // Opens the centre as the facade does and waits for the pay ways to arrive.
    void open(const std::string& money) {
        PVNewPayVC::loadToPayVCWithroleid(
            std::string("role-7"), std::string("server-2"), money, std::string("agg-778-1"),
            std::string("60钻石"), std::string("钻石礼包"),
            [this](const Text& message, const Text& m) { reports_.push_back(paid(message, m)); },
            [this](const Text& message, const Text& code, const Text& m) {
                reports_.push_back(failed(message, code, m));
            });
        ui_.advance(platform::ViewController::kTransitionDuration);
        ASSERT_TRUE(centre());
        ASSERT_TRUE(waitFor([this] { return centre()->remainPtbL()->text() != "（余额:--平台币）"; },
                            "the pay ways"));
        ui_.advance(0.5); // the loading overlay fades out
    }
    std::shared_ptr<PVNewPayVC> centre() const {
        auto root = platform::ViewController::rootViewController(*game_);
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
            root ? root->presentedViewController() : nullptr);
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<PVNewPayVC>(nav->viewControllers().front());
    }
    void closeTransitions() { ui_.advance(platform::ViewController::kTransitionDuration + 0.1); }

    std::shared_ptr<HelperButton> helper_;
    std::vector<Report> reports_;
};

} // namespace realhttp
