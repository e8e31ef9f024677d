// The sign-in panel's five styles: the layout constants, texts, placeholders, keyboards and icons
// each style sets, the switches between them as the user taps them, and the loading ring.

#include "tests/sdk/account/SignInFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <array>

namespace signin {
namespace {

using platform::testkit::Gallery;

// Holds one open panel per test and moves it between its styles, either by setting the style
// directly or by tapping the links a user would tap. Styles 0, 1 and 2 are the forms for sign-in,
// account sign-up and phone sign-up; 3 and 4 are the busy views for signing in and signing up. A
// style sets some layout constants and leaves others as the previous style had them, so the order
// of switches matters. After a switch the layout must settle before anything is measured or
// touched, which settleStyle does.
class SignInPanelStylesTest : public SignInFixture {
protected:
    // Nothing is stored in the new application, so the panel opens in style 0, where the tests
    // start. A failed assertion here keeps the test body from running.
    void SetUp() override {
        SignInFixture::SetUp();
        openAndSettle(results_);
        panel_ = panel();
        ASSERT_TRUE(panel_);
    }
    // Sets the style without a tap, so any style can follow any other, even where no link leads
    // there.
    void settleStyle(std::int64_t style) {
        panel_->setUsingStyle(style);
        ui_.settle();
    }
    // Every shown control of the panel takes a touch at its centre (nothing is cut off or covered).
    void expectControlsReachable(const std::string& style) {
        // Walks all controls inside the panel and skips those that are hidden or folded away, so
        // the same check serves all styles.
        for (const auto& view : ui_.findAll(
                 [](const platform::View& v) {
                     return dynamic_cast<const platform::Control*>(&v) != nullptr;
                 },
                 panel_)) {
            if (!ui_.isShown(*view) || view->frame().height() == 0)
                continue;
            // A control in a closed section keeps its own height, so the views above it, up to the
            // panel, are searched for a height of zero.
            bool inside = true;
            for (auto v = view; v && v != panel_; v = v->superview())
                inside = inside && v->frame().height() > 0;
            if (!inside)
                continue; // in a closed section
            const auto centre = ui_.centerOnScreen(*view);
            // Asks the window and not the panel, so a view lying over the panel or a clipped edge
            // is noticed too. The hit may also be a part of the control, such as a button's label.
            const auto hit = loginWindow()->hitTest(loginWindow()->fromScreen(centre), nullptr);
            EXPECT_TRUE(hit && (hit == view || hit->isDescendantOf(*view)))
                << style << ": " << view->className() << " \"" << ui_.textOf(*view) << "\" cannot be touched";
        }
    }

    // The screen's callbacks refer to this object, so it is a member and outlives SetUp.
    Results results_;
    std::shared_ptr<PVLoginView> panel_;
};

TEST_F(SignInPanelStylesTest, EachStyleSetsItsLayoutConstants) {
    struct Row {
        std::int64_t style;
        // Stands in the same order as the two arrays read below; the three must be changed
        // together.
        std::array<double, 9> constants; // -1: left as it was before
    };
    // loginViewH, registerH, signCodeH, distace, accountViewH, iphoneViewH, welcomeTitleH, progressH,
    // changeBtnH
    const Row rows[] = {
        {0, {310, 0, -1, -1, -1, -1, 0, 0, 0}}, {1, {0, 310, 0, 50, 30, 0, 0, 0, 0}},
        {2, {0, 310, 46, 20, 0, 30, 0, 0, 0}},  {3, {0, 0, -1, -1, -1, -1, 30, 85, 40}},
        {4, {0, 0, -1, -1, -1, -1, 30, 85, 0}},
    };
    // Styles 1 and 2 leave different values behind, which makes an untouched constant visible. The
    // distace of style 3, for example, must be 50 after style 1 and 20 after style 2.
    for (const Row& row : rows)
        for (const std::int64_t before : {1, 2}) {
            settleStyle(before);
            // Read after the earlier style has settled, as the expected value for the entries
            // marked -1.
            const std::array<double, 9> was = {
                constant(panel_->loginViewH()),    constant(panel_->registerH()),
                constant(panel_->signCodeH()),     constant(panel_->distace()),
                constant(panel_->accountViewH()),  constant(panel_->iphoneViewH()),
                constant(panel_->welcomeTitleH()), constant(panel_->progressH()),
                constant(panel_->changeBtnH())};
            settleStyle(row.style);
            const std::array<double, 9> now = {
                constant(panel_->loginViewH()),    constant(panel_->registerH()),
                constant(panel_->signCodeH()),     constant(panel_->distace()),
                constant(panel_->accountViewH()),  constant(panel_->iphoneViewH()),
                constant(panel_->welcomeTitleH()), constant(panel_->progressH()),
                constant(panel_->changeBtnH())};
            for (std::size_t i = 0; i < 9; ++i)
                EXPECT_EQ(now[i], row.constants[i] < 0 ? was[i] : row.constants[i])
                    << "style " << row.style << " after " << before << ", constant " << i;
            EXPECT_EQ(panel_->UsingStyle(), row.style);
        }
}

TEST_F(SignInPanelStylesTest, TheSignInFormFramesItsBoxesAndMovesOnWithTheReturnKey) {
    for (const auto& box : {panel_->LoginNameView(), panel_->LoginPwdView()}) {
        EXPECT_EQ(box->layer()->cornerRadius(), 5);
        EXPECT_EQ(box->layer()->borderWidth(), 1);
        EXPECT_EQ(box->layer()->borderColor(), platform::Color::lightGray());
    }
    EXPECT_EQ(panel_->loginName()->returnKeyType(), platform::ReturnKeyType::Next);
    EXPECT_EQ(panel_->loginPwd()->returnKeyType(), platform::ReturnKeyType::Done);
    EXPECT_EQ(panel_->loginPwd()->clearButtonMode(), platform::FieldViewMode::WhileEditing);
    EXPECT_TRUE(panel_->loginPwd()->isSecureTextEntry());
    expectControlsReachable("style 0");

    ui_.type(panel_->loginName(), "player01");
    // Return moves from the name to the password; a second Return there ends editing.
    ui_.pressReturn(panel_->loginName());
    EXPECT_TRUE(panel_->loginPwd()->isFirstResponder());
    ui_.type(panel_->loginPwd(), "secret1");
    ui_.pressReturn(panel_->loginPwd());
    EXPECT_FALSE(panel_->loginPwd()->isFirstResponder());
    EXPECT_EQ(sentTo(kSignIn), 0U) << "the return key does not sign in";

    // The eye shows the password in clear and hides it again.
    ui_.tap(panel_->showOrHiddenBtn());
    EXPECT_FALSE(panel_->loginPwd()->isSecureTextEntry());
    EXPECT_TRUE(panel_->showOrHiddenBtn()->isSelected());
    ui_.tap(panel_->showOrHiddenBtn());
    EXPECT_TRUE(panel_->loginPwd()->isSecureTextEntry());
    EXPECT_FALSE(panel_->showOrHiddenBtn()->isSelected());

    // A touch on the panel ends editing and does not reach the host's background handler.
    ui_.type(panel_->loginName(), "x");
    // The panel is 310 points high around 333.5, so it begins at 178.5 and this point lies 21.5
    // points below its top edge.
    ui_.tapAt({187.5, 200});
    EXPECT_FALSE(panel_->loginName()->isFirstResponder());
}

TEST_F(SignInPanelStylesTest, TheUserSwitchesBetweenTheFormsWithTheirLinks) {
    ui_.type(panel_->loginName(), "kept-name");
    // Sign-up opens with the phone form, style 2. tapTitled takes only shown buttons, so each tap
    // also proves that its link is on the open form.
    tapTitled("注册账号");
    EXPECT_EQ(panel_->UsingStyle(), 2);
    EXPECT_EQ(panel_->state()->text(), "手机注册");
    tapTitled("用户名注册 ›");
    EXPECT_EQ(panel_->UsingStyle(), 1);
    EXPECT_EQ(panel_->state()->text(), "账号注册");
    tapTitled("手机号快速注册 ›");
    EXPECT_EQ(panel_->UsingStyle(), 2);
    tapTitled("‹ 登录");
    EXPECT_EQ(panel_->UsingStyle(), 0);
    EXPECT_EQ(panel_->loginName()->text(), "kept-name") << "the sign-in fields keep their text";
}

TEST_F(SignInPanelStylesTest, TheSignUpStylesSetTheirTextsKeyboardsAndIcons) {
    tapTitled("注册账号"); // style 2 from the sign-in form
    // Filled in so that the switch to style 1 has something to clear; name and password are then
    // expected to be empty.
    ui_.type(panel_->registerName(), "13800138000");
    ui_.type(panel_->signCode(), "1234");
    ui_.type(panel_->registerpwd(), "secret1");
    tapTitled("用户名注册 ›");

    // The same field takes the account name in style 1 and the phone number in style 2, so
    // placeholder, keyboard, icon and text have to change with the style.
    auto name = panel_->registerName();
    EXPECT_EQ(name->placeholder(), "6-12位字母或数字");
    EXPECT_EQ(name->keyboardType(), platform::KeyboardType::Default);
    EXPECT_EQ(name->returnKeyType(), platform::ReturnKeyType::Next);
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(panel_->registerpwd()->text(), "");
    EXPECT_EQ(panel_->registerpwd()->returnKeyType(), platform::ReturnKeyType::Done);
    EXPECT_EQ(panel_->registerNameIconView()->image()->source(),
              env_->bundlePath() + "/ZIDEZ.bundle/por_user.png");
    auto agreement = panel_->protocalbtn()->attributedTitle(platform::ControlStateNormal);
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->text(), "《用户注册服务协议》");
    platform::TextRange effective;
    // The effective range reports how far the attributes of the first character reach; its length
    // equals the whole title, so no part lacks the underline.
    EXPECT_EQ(agreement->attributesAt(0, &effective).underlineStyle, platform::LineStyle::Single);
    EXPECT_EQ(effective.length, agreement->length());
    ui_.type(name, "player");
    ui_.pressReturn(name);
    EXPECT_TRUE(panel_->registerpwd()->isFirstResponder()) << "style 1: from the name to the password";
    ui_.pressReturn(panel_->registerpwd());
    expectControlsReachable("style 1");
    Gallery::capture("account-signin-style1");

    tapTitled("手机号快速注册 ›");
    EXPECT_EQ(name->placeholder(), "请输入手机号码");
    EXPECT_EQ(name->keyboardType(), platform::KeyboardType::NumberPad);
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(panel_->signCode()->keyboardType(), platform::KeyboardType::NumberPad);
    EXPECT_EQ(panel_->signCode()->returnKeyType(), platform::ReturnKeyType::Next);
    EXPECT_EQ(panel_->sendCodeBtn()->titleLabel()->font(), platform::Font::system(15));
    EXPECT_EQ(panel_->registerNameIconView()->image()->source(),
              env_->bundlePath() + "/ZIDEZ.bundle/por_phoneNumber.png");
    for (const auto& box :
         {panel_->registerNameView(), panel_->registerPwdView(), panel_->iphoneCodeView()}) {
        EXPECT_EQ(box->layer()->cornerRadius(), 5);
        EXPECT_EQ(box->layer()->borderWidth(), 1);
    }
    // Typing gives the field the focus, which the Return key then hands on.
    ui_.type(name, "13800138000");
    ui_.pressReturn(name);
    EXPECT_TRUE(panel_->signCode()->isFirstResponder()) << "style 2: from the number to the code";
    ui_.type(panel_->signCode(), "1234");
    ui_.pressReturn(panel_->signCode());
    EXPECT_TRUE(panel_->registerpwd()->isFirstResponder()) << "from the code to the password";
    ui_.pressReturn(panel_->registerpwd());
    EXPECT_FALSE(panel_->registerpwd()->isFirstResponder());
    expectControlsReachable("style 2");
    Gallery::capture("account-signin-style2");

    // The agreement tick flips with each tap.
    const bool ticked = panel_->selectBtn()->isSelected();
    ui_.tap(panel_->selectBtn());
    EXPECT_EQ(panel_->selectBtn()->isSelected(), !ticked);
}

TEST_F(SignInPanelStylesTest, TheBusyStylesShowTheWelcomeLineAndOneLoadingRing) {
    // Set before the style, because applying style 3 builds the welcome line from this name.
    panel_->setCurrentUserName(std::string("player01"));
    settleStyle(3);
    settleStyle(3);
    EXPECT_EQ(panel_->tishiTitle()->text(), "player01, 欢迎回来");
    // A finished ring has no timer, so running timers are counted and not rings; an old ring may
    // still be among the views found.
    auto rings = ui_.findByClassName("PVProgressDP", panel_->progressView());
    int running = 0;
    for (const auto& ring : rings)
        running += std::static_pointer_cast<PVProgressDP>(ring)->timer() ? 1 : 0;
    EXPECT_EQ(running, 1) << "applying style 3 twice leaves one running ring";
    ASSERT_TRUE(panel_->dp());
    // The height of 85 equals the progressH that styles 3 and 4 set.
    EXPECT_EQ(panel_->dp()->frame(), platform::Rect(0, 0, 144, 85));
    EXPECT_EQ(panel_->dp()->label()->text(), "正在登陆...");
    EXPECT_TRUE(shows("切换账号"));
    expectControlsReachable("style 3");
    ui_.advance(0.8); // the ring's dots under way
    Gallery::capture("account-signin-style3");

    settleStyle(4);
    // The text is emptied although its row keeps the height of 30 in style 4.
    EXPECT_EQ(panel_->tishiTitle()->text(), "");
    EXPECT_EQ(panel_->dp()->label()->text(), "正在注册...");
    EXPECT_FALSE(shows("切换账号")) << "no switch-account button while signing up";
    ui_.advance(0.8);
    Gallery::capture("account-signin-style4");

    // Back to a form: the ring ends.
    auto ring = panel_->dp();
    settleStyle(0);
    // Timer and label are both gone once the ring has ended.
    EXPECT_FALSE(ring->timer());
    EXPECT_FALSE(ring->label());
}

TEST_F(SignInPanelStylesTest, AStyleOutsideTheFiveIsStoredAndChangesNothingElse) {
    // Gives the panel known values, 310 and the account sign-up title, that must survive the
    // unknown style.
    settleStyle(1);
    panel_->setUsingStyle(7);
    EXPECT_EQ(panel_->UsingStyle(), 7);
    EXPECT_EQ(constant(panel_->registerH()), 310);
    EXPECT_EQ(panel_->state()->text(), "账号注册");
    // The check passes although the sign-up fields are empty.
    EXPECT_TRUE(panel_->check()) << "no checks outside the forms";
}

TEST_F(SignInPanelStylesTest, ThePanelStaysCentredAndAsTallAsItsOpenSections) {
    const struct {
        // The rows run on one panel, so each height is reached from the style before it. Styles 3
        // and 4 differ by 40 points, 235 against 195, which is the height of the switch-account
        // button.
        std::int64_t style;
        double height;
    } rows[] = {{0, 310}, {1, 318}, {2, 318}, {3, 235}, {4, 195}};
    for (const auto& row : rows) {
        settleStyle(row.style);
        EXPECT_EQ(panel_->bounds().height(), row.height) << "style " << row.style;
        // The middle stays at half of 667 whatever the height: a panel of 318 reaches from 174.5
        // to 492.5.
        EXPECT_DOUBLE_EQ(panel_->center().y, 333.5) << "style " << row.style;
    }
}

} // namespace
} // namespace signin
