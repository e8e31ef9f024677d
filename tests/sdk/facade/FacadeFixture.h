#pragma once
// The stage for the facade: the sign-in stage (throw-away application with the SDK bundle,
// scripted network, a stand-in floating button registered under "DMNHelperBtn", the game's key
// window) with the payment classes and the scripted wallet added, and a root screen on the game
// window for the payment centre to present from. What the facade's callbacks hand the caller is
// kept in order, with the integer codes as received.

#include "tests/sdk/account/SignInFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "platform/wallet/ScriptedWalletService.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/facade/PvelSDK.h"
#include "sdk/payment/SdkPaymentClasses.h"

#include <cstdint>
#include <vector>

namespace facadetest {

using Text = std::optional<std::string>;

// What one facade sign-in's callbacks received.
struct SignIns {
    struct Success {
        Text loginTime, userName, sign;
    };
    struct Failure {
        std::int64_t code;
        Text message;
    };
    std::vector<Success> successes;
    std::vector<Failure> failures;
};

class FacadeFixture : public signin::SignInFixture {
protected:
    static constexpr const char* kRole = "user/setRole";
    static constexpr const char* kLogout = "login/logout";

    void SetUp() override {
        SignInFixture::SetUp();
        SdkPaymentClasses::registerClasses();
        wallet_ = platform::ScriptedWalletService::install();
        platform::ViewController::setRootViewController(*game_, gameScreen_);
        ui_.settle();
    }
    void TearDown() override {
        ui_.advance(1);
        SignInFixture::TearDown();
    }

    // Opens a sign-in screen through the facade; its callbacks write into `into`.
    void openThroughFacade(SignIns& into) {
        PvelSDK::loadLoginViewResultSuccess(
            [&into](const Text& time, const Text& name, const Text& sign) {
                into.successes.push_back({time, name, sign});
            },
            [&into](std::int64_t code, const Text& message) {
                into.failures.push_back({code, message});
            });
        ui_.settle();
        ui_.advance(0.6);
    }
    // The rest of an accepted sign-in from the sign-in reply on: no notice, two sub-accounts, the
    // first picked, the window closed.
    void acceptSignIn() {
        ASSERT_TRUE(answerCoded(kSignIn, signin::loginAccepted()));
        ui_.advance(1.5);
        ASSERT_TRUE(answerJson(kNotice, signin::notice("1", "1", platform::Value())));
        platform::testkit::ControllerDriver::waitForTransitions();
        ASSERT_TRUE(answerGzip(kSubAccounts, signin::subAccountList(2)));
        ui_.settle();
        auto screen = host();
        ASSERT_TRUE(screen);
        auto chooser = std::dynamic_pointer_cast<DMNSubNameVC>(screen->presentedViewController());
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(platform::testkit::ControllerDriver::selectRow(*chooser->tableView(), 0));
        ui_.advance(1.1);
    }
    std::shared_ptr<signin::TestHelperButton> helperButton() const {
        for (const auto& view : game_->subviews())
            if (auto button = std::dynamic_pointer_cast<signin::TestHelperButton>(view))
                return button;
        return nullptr;
    }
    std::optional<platform::Value> storedRole() const {
        return platform::UserDefaults::standard()->object(PvelSDK::kRoleInfoKey);
    }

    std::shared_ptr<platform::ScriptedWalletService> wallet_;
    std::shared_ptr<platform::ViewController> gameScreen_ = std::make_shared<platform::ViewController>();
};

} // namespace facadetest
