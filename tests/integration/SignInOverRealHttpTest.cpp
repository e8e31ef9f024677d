// The sign-in screen over real HTTP (libcurl) against the stand-in SDK server: a new player signs
// up by phone with the code the server wrote to its log, is signed in, passes the real-name check,
// reads the game's notice, adds a sub-account and plays with it. The screens are driven as a
// finger would; the game hears the chosen sub-account's values.

#include "tests/integration/RealHttpStage.h"

#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "sdk/account/DMNRealNameView.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/account/PVAlterLoginVC.h"
#include "sdk/account/PVLoginView.h"
#include "sdk/account/PVNoticeVC.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/core/ShareVale.h"
#include "servers/SdkSeed.h"

namespace realhttp {
namespace {

using platform::testkit::ControllerDriver;
using Text = std::optional<std::string>;

// Drives the sign-in screen through taps and typing while its requests go to the real server, and
// collects in Results what the game is told through the two callbacks. SetUp opens the screen over
// the game window and keeps its panel, and the finders look up the real-name form, notice and
// chooser afresh, returning null when they are not on screen. Two kinds of waiting alternate:
// ui_.advance moves the interface through its delays and animations, and waitFor waits for
// something that depends on a server answer. TearDown has to break the references that keep the
// screens alive before the base stage is taken down.
struct Results {
    struct Success {
        Text loginTime, userName, sign;
    };
    struct Failure {
        Text message, code;
    };
    std::vector<Success> successes;
    std::vector<Failure> failures;
};

class SignInOverRealHttpTest : public RealHttpStage {
protected:
    // The classes are registered and the game is shown before the sign-in screen is loaded, as the
    // screen opens over the game and later puts its floating button there.
    void SetUp() override {
        RealHttpStage::SetUp();
        SdkAccountClasses::registerClasses();
        showGame();
        PVAlterLoginVC::loadAlterLoginVCResultSuccess(
            [this](const Text& time, const Text& name, const Text& sign) {
                results_.successes.push_back({time, name, sign});
            },
            [this](const Text& message, const Text& code) {
                results_.failures.push_back({message, code});
            });
        ui_.advance(0.6); // the dimming and the panel's entry
        ASSERT_TRUE(host());
        panel_ = host()->loginView();
        ASSERT_TRUE(panel_);
    }
    // releaseScreens goes first because it still needs the game view and the windows of the stage.
    void TearDown() override {
        releaseScreens();
        panel_.reset();
        RealHttpStage::TearDown();
    }

    // Takes the first visible alert-level window with a navigation controller as its root, and
    // gives its top controller if that is the sign-in screen. Null therefore also serves as the
    // sign that the sign-in window has closed.
    std::shared_ptr<PVAlterLoginVC> host() const {
        for (const auto& window : ui_.windows()) {
            if (window->windowLevel() != platform::Window::kLevelAlert || !window->isVisible())
                continue;
            auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
                platform::ViewController::rootViewController(*window));
            if (navigation)
                return std::dynamic_pointer_cast<PVAlterLoginVC>(navigation->topViewController());
        }
        return nullptr;
    }
    // Searches the direct subviews of the panel by tag, so panel_ must be set. Null means the form
    // is not shown, which the test uses to see that it has gone.
    std::shared_ptr<DMNRealNameView> realNameForm() const {
        for (const auto& child : panel_->subviews())
            if (child->tag() == PVLoginView::kRealNameTag)
                return std::dynamic_pointer_cast<DMNRealNameView>(child);
        return nullptr;
    }
    // The chooser is presented over the sign-in screen, unlike the notice, which is one of its
    // child controllers.
    std::shared_ptr<DMNSubNameVC> chooser() const {
        auto screen = host();
        return screen ? std::dynamic_pointer_cast<DMNSubNameVC>(screen->presentedViewController()) : nullptr;
    }
    std::shared_ptr<PVNoticeVC> noticePage() const {
        auto screen = host();
        if (screen)
            for (const auto& child : screen->childViewControllers())
                if (auto page = std::dynamic_pointer_cast<PVNoticeVC>(child))
                    return page;
        return nullptr;
    }
    std::vector<std::shared_ptr<HelperButton>> helperButtons() const {
        std::vector<std::shared_ptr<HelperButton>> found;
        for (const auto& view : game_->subviews())
            if (auto button = std::dynamic_pointer_cast<HelperButton>(view))
                found.push_back(button);
        return found;
    }

    // The screen that made the floating button is kept by the button's sign-out action, and a
    // screen still open keeps itself through its window: let them go, so the test ends clean.
    void releaseScreens() {
        // The views are gathered first and changed afterwards, so that nothing set off by ending
        // an animation can disturb the walk through the windows.
        std::vector<std::shared_ptr<platform::View>> views;
        for (const auto& window : platform::Application::shared()->windows())
            for (const auto& view : ui_.findAll([](const platform::View&) { return true; }, window))
                views.push_back(view);
        for (const auto& view : views)
            view->layer()->removeAllAnimations();
        if (auto screen = host())
            screen->setKeyWindow(nullptr);
        // game_ can still be null if the setup failed early. An empty block drops the action's
        // hold on the screen that made the button.
        if (game_)
            for (const auto& button : helperButtons())
                button->setLoginOutBlock({});
    }

    Results results_;
    std::shared_ptr<PVLoginView> panel_;
};

// Follows the whole first visit in order. Each screen appears only after the previous step was
// answered, so a step cannot be moved or left out without breaking those after it.
TEST_F(SignInOverRealHttpTest, ANewPlayerSignsUpByPhoneAndPlaysWithANewSubAccount) {
    const std::string phone = "13912345678";
    const std::string password = "Pass-Word-9";
    const auto noticeId = database().publishNotice("778", "维护公告：今晚十点停服一小时", "0");

    // Sign-up by phone: the code comes by "SMS", here the server's log.
    tapTitled("注册账号");
    // The panel's style number tells which form is up. In these tests 2 is the sign-up form, 4
    // signing up, 3 signing in, and 0 the form it returns to after a refusal.
    ASSERT_EQ(panel_->UsingStyle(), 2);
    ui_.type(panel_->registerName(), phone);
    tapTitled("获取验证码");
    ASSERT_TRUE(waitFor([&] { return toasted("验证码已发送"); }, "the code to be sent"));
    // While the countdown runs the button stays disabled, so a second code cannot be asked for.
    EXPECT_EQ(panel_->sendCodeBtn()->title(), "剩余30秒");
    EXPECT_FALSE(panel_->sendCodeBtn()->isEnabled());
    // Read only after the toast, when the server has handled the request and logged the code.
    const std::string code = smsCodeFor(phone);
    ASSERT_FALSE(code.empty()) << "the server logged the code";
    ui_.type(panel_->signCode(), code);
    ui_.type(panel_->registerpwd(), password);
    tapTitled("立即注册");
    EXPECT_EQ(panel_->UsingStyle(), 4) << "signing up";
    ASSERT_TRUE(waitFor([&] { return toasted("注册成功"); }, "the sign-up"));
    ASSERT_TRUE(database().accountByPhone(phone));

    // One second later the panel signs in with what the server returned.
    ui_.advance(1.0);
    EXPECT_EQ(panel_->UsingStyle(), 3);
    EXPECT_EQ(panel_->tishiTitle()->text(), phone + ", 欢迎回来");
    // The sid is set only once the sign-in was answered, which makes it the signal to wait for.
    // The greeting above is already there before that.
    ASSERT_TRUE(waitFor([] { return ShareVale::sharedInstance()->sid().has_value(); }, "the sign-in"));
    EXPECT_EQ(ShareVale::sharedInstance()->userName(), phone);
    EXPECT_TRUE(database().hasLiveSession(phone, std::time(nullptr)));

    // A new account has not passed the real-name check: the alert, then the form.
    ui_.advance(1.5);
    auto alert = ControllerDriver::presentedAlert(std::string("提示"));
    ASSERT_TRUE(alert) << "the real-name alert";
    ASSERT_TRUE(ControllerDriver::tapAlertAction(alert, "确定"));
    auto form = realNameForm();
    ASSERT_TRUE(form);
    ui_.type(form->realNameF(), "张三");
    ui_.type(form->userNumberF(), "11010519491231002X");
    tapTitled("立即认证");
    ASSERT_TRUE(waitFor([&] { return toasted("实名认证成功"); }, "the real-name check"));
    // Checks the account in the database, as the toast alone shows only what the client was told.
    EXPECT_TRUE(database().account(phone)->realNameVerified) << "the account is flagged as checked";

    // The game's notice, new to this device.
    ui_.advance(1.0);
    ASSERT_TRUE(waitFor([&] { return noticePage() != nullptr; }, "the notice"));
    EXPECT_EQ(noticePage()->textView()->text(), "维护公告：今晚十点停服一小时");
    // The id is kept as text on the client, hence the conversion of the number the database gave.
    EXPECT_EQ(ShareVale::sharedInstance()->noticeId(), std::to_string(noticeId));
    tapTitled("我知道了");

    // The chooser lists the account's first sub-account; the player adds a second.
    ASSERT_TRUE(chooser());
    EXPECT_FALSE(realNameForm());
    // The chooser may still be sliding in, so its transition is finished before its table is read
    // and tapped.
    ControllerDriver::waitForTransitions();
    auto screen = chooser();
    ASSERT_TRUE(waitFor([&] { return ControllerDriver::rowCount(*screen->tableView()) == 1; },
                        "the sub-account list"));
    EXPECT_EQ(ControllerDriver::visibleRowTexts(*screen->tableView()), std::vector<std::string>{"小号1"});
    tapTitled("+ 添加小号");
    auto add = ControllerDriver::presentedAlert(std::string("添加新小号"));
    ASSERT_TRUE(add);
    ASSERT_TRUE(ControllerDriver::typeIntoAlertField(add, 0, "法师"));
    ASSERT_TRUE(ControllerDriver::tapAlertAction(add, "确认"));
    // The second row appears only after the server has answered, so the row count shows that the
    // sub-account was made and the list refreshed.
    ASSERT_TRUE(waitFor([&] { return ControllerDriver::rowCount(*screen->tableView()) == 2; },
                        "the new sub-account"));
    EXPECT_EQ(ControllerDriver::visibleRowTexts(*screen->tableView()),
              (std::vector<std::string>{"小号1", "法师"}));

    // Playing with the new one: the panel leaves, then the game hears its values.
    tapTitled("法师");
    // The name is built from account, game and a running number, here 13912345678_778_2 for the
    // second sub-account. It is set at the tap, before the game is told.
    EXPECT_EQ(ShareVale::sharedInstance()->subUserName(), phone + "_778_2");
    EXPECT_TRUE(results_.successes.empty()) << "not before the panel is down";
    ui_.advance(0.6);
    ASSERT_EQ(results_.successes.size(), 1U);
    EXPECT_TRUE(results_.failures.empty());
    // Read from the database after the choice, so the values the game received are compared with
    // what the server holds.
    const auto subs = database().subAccounts(phone, "778");
    ASSERT_EQ(subs.size(), 2U);
    const auto& chosen = subs[1];
    EXPECT_EQ(chosen.nickname, "法师");
    EXPECT_EQ(results_.successes[0].userName, chosen.userName);
    EXPECT_EQ(results_.successes[0].loginTime, std::to_string(chosen.loginTime));
    EXPECT_EQ(results_.successes[0].sign, chosen.sign.substr(1))
        << "the sign of the latest listing, without its first character";
    EXPECT_TRUE(toasted("登录成功"));
    EXPECT_EQ(helperButtons().size(), 1U) << "the floating button is made";
    ui_.advance(0.5);
    EXPECT_FALSE(host()) << "the sign-in window closed";

    EXPECT_TRUE(log_.never(password));
    EXPECT_TRUE(log_.never(code));
    EXPECT_TRUE(log_.never(*ShareVale::sharedInstance()->sid()));
    // Searching for the sign without its first character finds both the full form and the
    // shortened one.
    EXPECT_TRUE(log_.never(chosen.sign.substr(1)));
}

// The account is seeded straight into the database, so the test needs no sign-up and starts at the
// sign-in form.
TEST_F(SignInOverRealHttpTest, AWrongPasswordIsRefusedByTheServerAndTheFormStaysForAnotherTry) {
    std::string error;
    ASSERT_TRUE(servers::SdkSeed::apply(
        *services_,
        platform::Dictionary{{"accounts", platform::Array{platform::Dictionary{{"name", "player01"},
                                                                               {"password", "Pass-1"}}}}},
        &error))
        << error;
    ui_.type(panel_->loginName(), "player01");
    ui_.type(panel_->loginPwd(), "not-the-password");
    tapTitled("登录");
    EXPECT_EQ(panel_->UsingStyle(), 3);
    // Waits for the game's failure callback. By then the panel must have left style 3 and be back
    // at the form.
    ASSERT_TRUE(waitFor([&] { return !results_.failures.empty(); }, "the refusal"));
    EXPECT_EQ(panel_->UsingStyle(), 0);
    ASSERT_EQ(results_.failures.size(), 1U);
    ASSERT_TRUE(results_.failures[0].message);
    // The player and the game get the same text: the toast is compared with the message passed to
    // the callback.
    EXPECT_TRUE(toasted(*results_.failures[0].message));
    EXPECT_EQ(results_.failures[0].code, "0") << "the server's code";
    EXPECT_TRUE(host()) << "the screen stays open";
    // A refused sign-in must leave no session id behind, or later requests could pass for those of
    // a signed-in player.
    EXPECT_FALSE(ShareVale::sharedInstance()->sid());
}

} // namespace
} // namespace realhttp
