// The sign-in host: its own alert-level window over the game, the dimming and the panel's entry,
// the stored sign-in style, the floating button after an accepted sign-in, closing, and release.

#include "tests/sdk/account/SignInFixture.h"

#include "platform/testkit/scene/SceneChecker.h"
#include "platform/ui/ViewAnimation.h"

namespace signin {
namespace {

using platform::testkit::Gallery;

class SignInHostTest : public SignInFixture {
protected:
    // Signs in with the panel's current fields and takes the chain through the chooser to the pick.
    void acceptSignIn(const std::string& subAccount = "player01_sub1") {
        ASSERT_TRUE(answerCoded(kSignIn, loginAccepted()));
        ui_.advance(1.5);
        ASSERT_TRUE(answerJson(kNotice, notice("0", "7", std::nullopt)));
        // The notice (id 7, first time) shows; closing it opens the chooser.
        if (auto close = buttonTitled("我知道了"))
            ui_.tap(close);
        platform::testkit::ControllerDriver::waitForTransitions();
        ASSERT_TRUE(answerGzip(kSubAccounts, subAccountList(2)));
        ui_.settle();
        auto rows = ui_.findByText(subAccount == "player01_sub1" ? "小号1" : "小号2");
        ASSERT_FALSE(rows.empty());
        ui_.tap(rows.front());
        ui_.advance(0.7); // the panel's way down
        ui_.advance(0.6); // the window's fade
    }
};

TEST_F(SignInHostTest, TheScreenHasItsOwnAlertWindowThatDimsTheGameWithoutBecomingKey) {
    Results results;
    open(results);
    auto window = loginWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowLevel(), platform::Window::kLevelAlert);
    EXPECT_EQ(window->frame(), platform::Rect(0, 0, 375, 667));
    EXPECT_EQ(ui_.keyWindow(), game_) << "the game window stays the key window";
    EXPECT_EQ(host()->priviesWindow(), game_);
    EXPECT_EQ(host()->keyWindow(), window);
    // Dimming: black at alpha 0.5 at once in the model, animated from alpha 0 over 0.5 s.
    EXPECT_EQ(window->backgroundColor(), platform::Color::rgba(0, 0, 0, 0.5));
    bool dimming = false;
    for (const auto& a : ui_.animationsInFlight())
        if (a.view == window && a.record->keyPath == "backgroundColor")
            dimming = a.record->duration == 0.5;
    EXPECT_TRUE(dimming);

    // The panel is 600 points up until the screen has appeared, then springs down.
    auto p = panel();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->layer()->cornerRadius(), 8);
    EXPECT_TRUE(p->clipsToBounds());
    ui_.settle();
    EXPECT_EQ(p->transform(), platform::AffineTransform::identity());
    bool spring = false;
    for (const auto& a : ui_.animationsInFlight())
        if (a.view == p && a.record->keyPath == "transform")
            spring = a.record->duration == 0.5 && a.record->springDamping == 0.6 &&
                     a.record->springVelocity == 0.8;
    EXPECT_TRUE(spring);
    ui_.advance(0.6);
    EXPECT_EQ(p->delegate().get(), static_cast<PVLoginViewDelegate*>(host().get()));
    EXPECT_TRUE(host()->navigationController()->navigationBar()->isHidden());
    // Centred on the screen.
    EXPECT_DOUBLE_EQ(p->center().x, 187.5);
    EXPECT_DOUBLE_EQ(p->center().y, 333.5);
    Gallery::capture("account-signin-style0");
}

TEST_F(SignInHostTest, TheAccountSceneFilesPassTheChecker) {
    const auto check = platform::testkit::SceneChecker::checkBundle(env_->bundlePath() + "/ZIDEZ.bundle");
    EXPECT_TRUE(check.ok()) << check.describe();
    const std::string scene = "PVUserShow/PVAlterLoginVC";
    for (const char* line :
         {"outlet host.loginView -> panel", "outlet panel.loginViewH -> loginViewH",
          "outlet panel.changeBtnH -> changeBtnH", "outlet panel.distace -> distace",
          "outlet panel.sendCodeBtn -> sendCodeBtn", "action loginBtn -> panel gotoLoginAndQuickRegister:",
          "action registerBtn -> panel gotoLoginAndQuickRegister:",
          "action changeAccountBtn -> panel changeBtn:", "segue protocalbtn -> PVShowHTMLVC",
          "segue forgetPasswordBtn -> PVForgetPasswordVC"})
        EXPECT_TRUE(check.connected(scene, line)) << line;
}

} // namespace
} // namespace signin
