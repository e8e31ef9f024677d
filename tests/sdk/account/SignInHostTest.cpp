// The sign-in host: its own alert-level window over the game, the dimming and the panel's entry,
// the stored sign-in style, the floating button after an accepted sign-in, closing, and release.

#include "tests/sdk/account/SignInFixture.h"

#include "platform/testkit/scene/SceneChecker.h"
#include "platform/ui/ViewAnimation.h"
#include "sdk/account/DMNSubNameVC.h"

namespace signin {
namespace {

using platform::testkit::Gallery;

// Plays whole sign-ins against the scripted network and judges the host by its windows, the game
// window's subviews, the captured log and the two callbacks. A test puts rotation, stored values
// or buttons in place first, because the host acts on them while it opens. It then answers the
// requests in the order sign-in, notice, sub-accounts, which acceptSignIn does. The tests advance
// the time themselves, so they can look at an animation in flight: 0.6 s carries the panel in or
// out, and a further 0.5 s ends the window's fade. The floating button made by the first screen
// holds that screen, which links the button tests to the release tests.
class SignInHostTest : public SignInFixture {
protected:
    // Opens a screen, signs in from its form and lets the window close.
    void signInCompletely(Results& results) {
        // The 0.6 s in here outlast the 0.5 s entry, so the form is at rest when the typing
        // starts.
        openAndSettle(results);
        signInWith("player01", "secret1");
        acceptSignIn();
        ui_.advance(0.5);
    }
    // Looks at the game window's direct subviews and compares the class name, so it counts buttons
    // made by the SDK and buttons a test added itself.
    std::vector<std::shared_ptr<platform::View>> helperButtons() const {
        std::vector<std::shared_ptr<platform::View>> found;
        for (const auto& view : game_->subviews())
            if (view->className() == LoginOutCarrier::kHelperButtonClassName)
                found.push_back(view);
        return found;
    }
};

TEST_F(SignInHostTest, TheScreenHasItsOwnAlertWindowThatDimsTheGameWithoutBecomingKey) {
    Results results;
    // Plain open, without the 0.6 s of openAndSettle, so that the dimming and the spring are still
    // in flight when they are examined.
    open(results);
    auto window = loginWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowLevel(), platform::Window::kLevelAlert);
    EXPECT_EQ(window->frame(), platform::Rect(0, 0, 375, 667));
    EXPECT_EQ(ui_.keyWindow(), game_) << "the game window stays the key window";
    EXPECT_EQ(host()->priviesWindow(), game_);
    // The host's keyWindow is its own alert window, not the application's key window; the game's
    // window is kept in priviesWindow.
    EXPECT_EQ(host()->keyWindow(), window);
    // Dimming: black at alpha 0.5 at once in the model, animated from alpha 0 over 0.5 s.
    EXPECT_EQ(window->backgroundColor(), platform::Color::rgba(0, 0, 0, 0.5));
    // The model already holds the final colour, so the fade can be proved only from the record
    // still in flight.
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
    // The cast turns the host's address into that of its delegate base, which is the pointer the
    // panel holds.
    EXPECT_EQ(p->delegate().get(), static_cast<PVLoginViewDelegate*>(host().get()));
    EXPECT_TRUE(host()->navigationController()->navigationBar()->isHidden());
    // Centred on the screen.
    EXPECT_DOUBLE_EQ(p->center().x, 187.5);
    EXPECT_DOUBLE_EQ(p->center().y, 333.5);
    Gallery::capture("account-signin-style0");
}

TEST_F(SignInHostTest, OnALandscapeScreenThePanelSitsInTheMiddleAndItsControlsCanBeTouched) {
    // Rotated before opening, so the new window has to take the turned size, 667 by 375, whose
    // middle is 333.5 and 187.5.
    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeRight));
    Results results;
    openAndSettle(results);
    auto window = loginWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame(), platform::Rect(0, 0, 667, 375));
    auto p = panel();
    EXPECT_DOUBLE_EQ(p->center().x, 333.5);
    EXPECT_DOUBLE_EQ(p->center().y, 187.5);
    EXPECT_EQ(p->transform(), platform::AffineTransform::identity());
    Gallery::capture("account-signin-landscape");
    // A request goes out only if the sign-in button was found shown and took the tap at its place
    // on the low screen.
    signInWith("player01", "secret1");
    EXPECT_EQ(sentTo(kSignIn), 1U);
}

TEST_F(SignInHostTest, TheAccountSceneFilesPassTheChecker) {
    const auto check = platform::testkit::SceneChecker::checkBundle(
        env_->bundlePath() + "/ZIDEZ.bundle",
        {"PVUserShow/PVAlterLoginVC", "PVUserShow/PVNoticeVC", "PVUserShow/DMNSubNameVC",
         "PVUserShow/PVShowHTMLVC", "PVUserShow/PVForgetPasswordVC", "DMNRealNameView", "DMNSubNameCell"});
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

TEST_F(SignInHostTest, TheAgreementAndForgottenPasswordPagesArePushedOverTheHost) {
    Results results;
    openAndSettle(results);
    auto screen = host();
    auto navigation = screen->navigationController();
    // The agreement link is looked for on the sign-up form, so its row switches the form first.
    // The row stands last because nothing switches the panel back.
    const struct {
        const char* link;
        const char* page;
        bool signUp;
    } cases[] = {{"忘记密码?", "PVForgetPasswordVC", false}, {"《用户注册服务协议》", "PVShowHTMLVC", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        if (c.signUp)
            tapTitled("注册账号");
        tapTitled(c.link);
        platform::testkit::ControllerDriver::waitForTransitions();
        // The host and one page. In the second round this also proves that the first page was
        // really popped.
        ASSERT_EQ(navigation->viewControllers().size(), 2U);
        EXPECT_EQ(navigation->topViewController()->className(), c.page);
        EXPECT_FALSE(navigation->navigationBar()->isHidden());
        auto page = std::dynamic_pointer_cast<PVBaseVC>(navigation->topViewController());
        ASSERT_TRUE(page);
        page->popAction();
        platform::testkit::ControllerDriver::waitForTransitions();
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_TRUE(navigation->navigationBar()->isHidden()) << "the host hides the bar again";
    }
    // Pushing and popping pages leaves the sign-in window open.
    EXPECT_TRUE(loginWindow());
}

// ---- the stored sign-in style ----

struct StoredStyle {
    const char* name;
    std::optional<std::int64_t> style; // nothing: none stored
    // Stored in each case, even without a style, so an empty form shows that the style decides and
    // not a missing name.
    std::string userName;
    std::string expectedName; // in loginName after opening
    bool signsIn;
};

// Takes the window helpers from the host tests and adds the parameter; the rows of kStoredStyles
// become separate tests with their own SetUp.
class SignInStoredStyleTest : public SignInHostTest, public ::testing::WithParamInterface<StoredStyle> {};

TEST_P(SignInStoredStyleTest, TheStoredStylePreparesThePanel) {
    const StoredStyle& c = GetParam();
    // Has to be filled before the screen opens, since the panel is prepared during opening.
    auto store = ShareVale::sharedInstance();
    store->setUserName(c.userName);
    store->setPassWord(std::string("stored-pw"));
    if (c.style)
        store->setLoginStyle(static_cast<std::uint64_t>(*c.style));

    Results results;
    // Calls the loader directly instead of open(), which would settle the screen and move the
    // panel from its place 600 points up before it is checked.
    PVAlterLoginVC::loadAlterLoginVCResultSuccess([&](const Text&, const Text&, const Text&) {},
                                                  [&](const Text&, const Text&) {});
    auto p = panel();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->loginName()->text(), c.expectedName);
    // Style 1 alone sends a request without a tap.
    EXPECT_EQ(sentTo(kSignIn), c.signsIn ? 1U : 0U);
    if (c.signsIn) {
        // At once, while the panel is still above the screen.
        EXPECT_EQ(p->transform(), platform::AffineTransform::translation(0, -600));
        EXPECT_EQ(p->UsingStyle(), 3);
        EXPECT_EQ(p->loginPwd()->text(), "stored-pw");
        EXPECT_EQ(p->currentUserName(), c.userName);
        EXPECT_EQ(p->currenPwd(), "stored-pw");
        // In the request z is the name and b the password; in the reply b is the name and c the
        // password, so the keys cannot be shared between the two.
        EXPECT_EQ(lastFields().find("z")->asText(), c.userName);
        EXPECT_EQ(lastFields().find("b")->asText(), "stored-pw");
    } else {
        EXPECT_EQ(p->UsingStyle(), 0);
        EXPECT_EQ(p->loginPwd()->text(), "");
    }
}

// Style 2 leaves the name out when it contains "weixin" or "qq" at any place: "abqqcd" is dropped,
// while "WEIXIN_QQ" is filled in because the match is case-sensitive. Styles 3 and 9 behave as if
// nothing were stored.
const StoredStyle kStoredStyles[] = {
    {"nothing_stored", std::nullopt, "player01", "", false},
    {"style_0", 0, "player01", "", false},
    {"style_1_signs_in_again", 1, "player01", "player01", true},
    {"style_2_prefills", 2, "player01", "player01", false},
    {"style_2_weixin_at_start", 2, "weixin_8812", "", false},
    {"style_2_qq_in_middle", 2, "abqqcd", "", false},
    {"style_2_weixin_at_end", 2, "user_weixin", "", false},
    {"style_2_upper_case_prefilled", 2, "WEIXIN_QQ", "WEIXIN_QQ", false},
    {"style_3_as_0", 3, "player01", "", false},
    {"style_9_as_0", 9, "player01", "", false},
};

INSTANTIATE_TEST_SUITE_P(Stored, SignInStoredStyleTest, ::testing::ValuesIn(kStoredStyles),
                         [](const ::testing::TestParamInfo<StoredStyle>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, so a new row needs such a name.
                             return std::string(info.param.name);
                         });

// ---- after an accepted sign-in ----

TEST_F(SignInHostTest, AnAcceptedSignInToastsReportsShowsTheButtonAndClosesTheWindow) {
    Results results;
    openAndSettle(results);
    signInWith("player01", "secret1");
    ASSERT_TRUE(answerCoded(kSignIn, loginRefused()));
    // The refusal reports at once and leaves the panel open for another try.
    ASSERT_EQ(results.failures.size(), 1U);
    tapTitled("登录"); // the fields kept their text
    acceptSignIn();

    ASSERT_EQ(results.successes.size(), 1U);
    // Still the one from the refusal; the accepted sign-in adds no failure.
    EXPECT_EQ(results.failures.size(), 1U);
    // The report carries the sub-account picked in the chooser, not the name typed into the form.
    EXPECT_EQ(results.successes[0].userName, "player01_sub1");
    EXPECT_TRUE(toasted("登录成功"));
    ASSERT_EQ(helperButtons().size(), 1U);
    EXPECT_EQ(TestHelperButton::made, 1);
    EXPECT_FALSE(helperButtons()[0]->isHidden());
    // The window fades its dimming out over 0.5 s, then hides.
    auto window = loginWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->backgroundColor(), platform::Color::clear());
    std::weak_ptr<PVAlterLoginVC> screen = host();
    ui_.advance(0.5);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ui_.keyWindow(), game_);
    ASSERT_TRUE(screen.lock()) << "kept by the button's sign-out action";
    EXPECT_FALSE(screen.lock()->keyWindow());
}

TEST_F(SignInHostTest, TwoAcceptedSignInsMakeOneButtonWhoseSignOutReportsToTheFirstScreen) {
    Results first;
    signInCompletely(first);
    ASSERT_EQ(helperButtons().size(), 1U);
    auto button = std::dynamic_pointer_cast<TestHelperButton>(helperButtons()[0]);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->loginOutBlock());

    // The next sign-in (automatic: the stored style is now 1) hides the button while it is open
    // and shows the same one again.
    Results second;
    openAndSettle(second);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(panel()->UsingStyle(), 3);
    // No typing is needed: opening with stored style 1 has already sent the request that this
    // answers.
    acceptSignIn();
    ui_.advance(0.5);
    EXPECT_EQ(helperButtons().size(), 1U);
    EXPECT_EQ(TestHelperButton::made, 1);
    EXPECT_FALSE(button->isHidden());
    // The line can come only from the second screen, as the first is still held by the button's
    // action.
    EXPECT_TRUE(log_.contains("loginVC已销毁")) << "the second screen is released";

    // Signing out in the user centre, long after.
    ui_.advance(60);
    // Runs the action directly, in place of the user centre that would call it.
    button->loginOutBlock()();
    ASSERT_EQ(first.failures.size(), 1U);
    EXPECT_EQ(first.failures[0].message, "注销");
    EXPECT_EQ(first.failures[0].code, "-9");
    EXPECT_TRUE(second.failures.empty());
    EXPECT_EQ(sdkLoginOuts_, 1) << "then the SDK's sign-out";
    ui_.advance(0.5);
}

TEST_F(SignInHostTest, OpeningHidesTheFirstButtonOnlyAndASignInShowsThemAll) {
    // Made by the test and without an action, so an action found later would have come from the
    // sign-in.
    auto one = std::make_shared<TestHelperButton>();
    auto two = std::make_shared<TestHelperButton>();
    // The order of adding decides which button counts as the first.
    game_->addSubview(one);
    game_->addSubview(two);
    two->setHidden(true);
    Results results;
    openAndSettle(results);
    EXPECT_TRUE(one->isHidden());
    EXPECT_TRUE(two->isHidden());
    two->setHidden(false);
    signInWith("player01", "secret1");
    acceptSignIn();
    EXPECT_FALSE(one->isHidden());
    EXPECT_FALSE(two->isHidden());
    EXPECT_EQ(helperButtons().size(), 2U) << "no new button while the game window holds one";
    EXPECT_FALSE(one->loginOutBlock()) << "an existing button keeps its action";
}

TEST_F(SignInHostTest, TheScreenThatMadeTheButtonIsNeverReleased) {
    Results results;
    signInCompletely(results);
    ui_.advance(5);
    // The button's action holds the screen until TearDown empties it in releaseScreens, so the
    // release line must not appear before then.
    EXPECT_FALSE(log_.contains("loginVC已销毁"));
}

} // namespace
} // namespace signin
