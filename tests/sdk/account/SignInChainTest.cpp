// The sign-in chain as the user lives it: the request and its three kinds of failure, the 1.5 s
// welcome wait and what cancels it, the real-name alert and form, the notice and its showing rule,
// the sub-account chooser, and the result reported with the chosen sub-account's values.

#include "tests/sdk/account/SignInFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/TextView.h"
#include "sdk/account/DMNRealNameView.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/account/PVNoticeVC.h"

namespace signin {
namespace {

using platform::testkit::ControllerDriver;
using platform::testkit::Gallery;

// Time and network stand still until a test moves them. The order is sign-in reply, 1.5 s wait,
// optional real-name step, notice request, sub-account list, then the result. Each reply helper
// answers the request that the step before it sent, so they have to be called in that order. What
// the owner would hear collects in results_.
class SignInChainTest : public SignInFixture {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use panel_
    // without checking it again.
    void SetUp() override {
        SignInFixture::SetUp();
        openAndSettle(results_);
        panel_ = panel();
        ASSERT_TRUE(panel_);
    }
    // Signs in from the form and has the server accept.
    void signInAccepted(const std::string& rz = "0", const std::string& ic = "0") {
        // An rz of "1" brings the real-name alert after the wait, while the default "0" goes
        // straight to the notice. With ic at "0" the real-name form offers its refuse button.
        signInWith("player01", "secret1");
        ASSERT_TRUE(answerCoded(kSignIn, loginAccepted("player01", "secret1", rz, ic)));
    }
    // The chooser is presented by the host, so anything else in that place, or nothing at all,
    // gives null.
    std::shared_ptr<DMNSubNameVC> chooser() const {
        auto screen = host();
        return screen ? std::dynamic_pointer_cast<DMNSubNameVC>(screen->presentedViewController()) : nullptr;
    }
    // Unlike the chooser, the notice is a child controller of the host and is not presented, so it
    // has to be searched for among the children.
    std::shared_ptr<PVNoticeVC> noticePage() const {
        auto screen = host();
        if (!screen)
            return nullptr;
        for (const auto& child : screen->childViewControllers())
            if (auto page = std::dynamic_pointer_cast<PVNoticeVC>(child))
                return page;
        return nullptr;
    }
    // The form is a direct subview of the panel, recognised by its tag. It comes back as a plain
    // View, and tests that need its fields cast it.
    std::shared_ptr<platform::View> realNameForm() const {
        for (const auto& child : panel_->subviews())
            if (child->tag() == PVLoginView::kRealNameTag)
                return child;
        return nullptr;
    }
    // From the notice request on: no notice, then the chooser with `count` sub-accounts.
    void throughNoticeToChooser(int count) {
        // The last argument is a null value, not a missing one. Null content keeps a notice from
        // showing whatever its status and id, so the chain goes on to the chooser.
        ASSERT_TRUE(answerJson(kNotice, notice("0", platform::Value(), platform::Value())));
        // The chooser is let in completely before its list is answered.
        ControllerDriver::waitForTransitions();
        ASSERT_TRUE(answerGzip(kSubAccounts, subAccountList(count)));
        ui_.settle();
    }
    void pick(int row) {
        auto screen = chooser();
        // A failed assertion in a helper leaves only the helper. The test goes on, so it still has
        // to check the outcome itself.
        ASSERT_TRUE(screen);
        ASSERT_TRUE(ControllerDriver::selectRow(*screen->tableView(), row));
    }

    Results results_;
    std::shared_ptr<PVLoginView> panel_;
};

// ---- the request ----

TEST_F(SignInChainTest, ARefusedOrUnreachableSignInReturnsToTheFormAndReportsItsCode) {
    // In the first case the server answers and its own message and code are passed on. In the
    // second no answer comes, and the message and the code 501 have to come from the client.
    const struct {
        bool reachable;
        const char* message;
        const char* code;
    } cases[] = {{true, "密码错误", "-2"}, {false, "无法连接服务器", "501"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        signInWith("player01", "secret1");
        // Style 3 is the panel while signing in, with the welcome line. Style 0 is the form.
        EXPECT_EQ(panel_->UsingStyle(), 3);
        EXPECT_EQ(panel_->tishiTitle()->text(), "player01, 欢迎回来");
        if (c.reachable)
            ASSERT_TRUE(answerCoded(kSignIn, loginRefused(c.message, c.code)));
        else
            ASSERT_TRUE(failTransport(kSignIn));
        EXPECT_TRUE(toasted(c.message));
        EXPECT_EQ(panel_->UsingStyle(), 0);
        ASSERT_FALSE(results_.failures.empty());
        EXPECT_EQ(results_.failures.back().message, c.message);
        EXPECT_EQ(results_.failures.back().code, c.code);
        EXPECT_TRUE(loginWindow()) << "the screen stays open for another try";
        // Three seconds is twice the welcome wait, so a wait started by mistake after a failure
        // would have sent the notice request by now.
        ui_.advance(3);
        EXPECT_EQ(sentTo(kNotice), 0U);
        // Cleared so that what the next pass types does not mix with what this one typed.
        panel_->loginName()->setText("");
        panel_->loginPwd()->setText("");
    }
    EXPECT_EQ(results_.failures.size(), 2U);
    EXPECT_TRUE(results_.successes.empty());
}

TEST_F(SignInChainTest, AnEmptyReplyLeavesThePanelSigningInUntilTheUserSwitchesAccount) {
    signInWith("player01", "secret1");
    // A reply arrives but cannot be decoded, which counts neither as success nor as failure. The
    // panel neither reports nor retries, and the switch button is the way out.
    ASSERT_TRUE(answerUndecodable(kSignIn));
    ui_.advance(3);
    EXPECT_EQ(panel_->UsingStyle(), 3);
    EXPECT_TRUE(results_.failures.empty());
    EXPECT_EQ(net_.count(), 1U);
    tapTitled("切换账号");
    EXPECT_EQ(panel_->UsingStyle(), 0);
    EXPECT_EQ(panel_->loginName()->text(), "player01");
}

TEST_F(SignInChainTest, AnAcceptedSignInStoresTheStateAndWaitsOneAndAHalfSeconds) {
    signInAccepted();
    auto store = ShareVale::sharedInstance();
    EXPECT_EQ(store->userName(), "player01");
    EXPECT_EQ(store->passWord(), "secret1");
    EXPECT_EQ(store->sid(), "sid-42");
    EXPECT_EQ(store->loginStyle(), 1U);
    EXPECT_EQ(panel_->UsingStyle(), 3);
    // Searches the pending calls for the panel's delayed initGameView: and checks its target and
    // time. The due time is compared exactly, so nothing may advance the clock between the reply
    // and this loop. If several calls matched, the last would decide.
    bool targeted = false;
    for (const auto& item : scheduler().pending())
        if (item.kind == platform::PendingItem::Kind::Targeted && item.selector == "initGameView:")
            targeted = item.target == panel_.get() && item.due == platform::testkit::now() + 1.5;
    EXPECT_TRUE(targeted);
    // Stops at 1.4 s and then at 1.5 s, so the wait is shown to be neither shorter nor longer than
    // intended.
    ui_.advance(1.4);
    EXPECT_EQ(sentTo(kNotice), 0U);
    ui_.advance(0.1);
    EXPECT_EQ(sentTo(kNotice), 1U) << "no real-name asked: straight to the notice";
    EXPECT_TRUE(ControllerDriver::presentedAlerts().empty());
}

TEST_F(SignInChainTest, SwitchingAccountWithinTheWelcomeWaitStopsTheChain) {
    // The account needs a real name, so a chain that kept running would give itself away by an
    // alert. The request count covers the other path, straight to the notice.
    signInAccepted("1");
    ui_.advance(1.0);
    tapTitled("切换账号");
    EXPECT_EQ(panel_->UsingStyle(), 0);
    // Together with the first second this is 6 s, well past the moment when the wait would have
    // ended.
    ui_.advance(5);
    EXPECT_TRUE(ControllerDriver::presentedAlerts().empty());
    EXPECT_EQ(sentTo(kNotice), 0U);
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 1U)
        << "the stored state stays as the sign-in left it";
    EXPECT_TRUE(results_.successes.empty());
    EXPECT_TRUE(results_.failures.empty());
}

TEST_F(SignInChainTest, ATouchOnTheDimmedBackgroundStopsTheChainButNotTheSwitchButton) {
    signInAccepted();
    ui_.type(panel_->loginName(), ""); // a field in editing, for the keyboard to go away
    // Half a second in, the 1.5 s wait is still pending, so the touch has something to cancel.
    ui_.advance(0.5);
    auto hit = ui_.tapAt({20, 40});
    // Makes sure that the point lies outside the panel. A tap on the panel would leave the chain
    // running and prove nothing about the background.
    EXPECT_FALSE(hit && hit->isDescendantOf(*panel_));
    EXPECT_FALSE(panel_->loginName()->isFirstResponder());
    ui_.advance(5);
    EXPECT_EQ(sentTo(kNotice), 0U);
    EXPECT_EQ(panel_->UsingStyle(), 3) << "the panel stays signing in";
    tapTitled("切换账号");
    EXPECT_EQ(panel_->UsingStyle(), 0);
}

TEST_F(SignInChainTest, TouchesOnThePanelAndSwitchingLateDoNotStopTheChain) {
    signInAccepted();
    // The welcome line lies on the panel itself, so this tap must not count as one on the
    // background.
    ui_.tapAt(ui_.centerOnScreen(*panel_->tishiTitle()));
    ui_.advance(1.5);
    EXPECT_EQ(sentTo(kNotice), 1U);
    tapTitled("切换账号"); // after the wait: back to the form, the step under way goes on
    EXPECT_EQ(panel_->UsingStyle(), 0);
    throughNoticeToChooser(1);
    EXPECT_TRUE(chooser());
}

// ---- real-name ----

TEST_F(SignInChainTest, TheRealNameAlertIsStyledOnlyAboveVersionEightPointThree) {
    // 8.3 is the boundary and stays plain, since the rule asks for a version above it. 12 shows
    // that versions are compared as numbers: as text, "12" would sort before "8.3".
    const struct {
        const char* version;
        bool styled;
    } cases[] = {{"8.3", false}, {"8.4", true}, {"12", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        platform::DeviceInfo::overrideOsVersion(c.version);
        // The name and password are set directly and the request is sent without the form, because
        // the pass before leaves the panel in the middle of a chain and not back at its form.
        panel_->setCurrentUserName(std::string("player01"));
        panel_->setCurrenPwd(std::string("secret1"));
        panel_->postLogin();
        ASSERT_TRUE(answerCoded(kSignIn, loginAccepted("player01", "secret1", "1")));
        ui_.advance(1.5);
        auto alert = ControllerDriver::presentedAlert(std::string("提示"));
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "根据国家相关规定，需要用户进行实名认证");
        ASSERT_EQ(alert->actions().size(), 1U);
        EXPECT_EQ(alert->actions()[0]->title(), "确定");
        EXPECT_EQ(alert->actions()[0]->style(), platform::AlertAction::Style::Default);
        EXPECT_EQ(alert->attributedTitle().has_value(), c.styled);
        EXPECT_EQ(alert->attributedMessage().has_value(), c.styled);
        if (c.styled) {
            // Index 1 is the last character of the two-character title, and index 18 below is the
            // last of the 19-character message, so the styling is checked to the end of each text.
            const auto title = alert->attributedTitle()->attributesAt(1);
            EXPECT_EQ(title.font, platform::Font::system(18));
            EXPECT_EQ(title.foregroundColor, platform::Color::black());
            const auto message = alert->attributedMessage()->attributesAt(18);
            EXPECT_EQ(message.font, platform::Font::system(15));
            EXPECT_EQ(message.foregroundColor, platform::Color::darkGray());
            EXPECT_EQ(alert->actions()[0]->titleTextColor(), platform::Color::orange());
        }
        if (std::string(c.version) == "12") {
            ui_.advance(0.3);
            Gallery::capture("account-signin-realname-alert");
        }
        ASSERT_TRUE(ControllerDriver::tapAlertAction(alert, "确定"));
        ASSERT_TRUE(realNameForm());
        // Taken off so that the next pass finds its own form by the tag and not the one left from
        // this pass.
        realNameForm()->removeFromSuperview();
    }
}

TEST_F(SignInChainTest, RealNameThroughNoticeAndChooserReportsTheChosenSubAccount) {
    signInAccepted("1", "0");
    ui_.advance(1.5);
    auto alert = ControllerDriver::presentedAlert(std::string("提示"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(sentTo(kNotice), 0U) << "the chain waits for the alert";
    ASSERT_TRUE(ControllerDriver::tapAlertAction(alert, "确定"));

    // The real-name form lies on the panel with the sign-in reply; refusing is allowed here.
    auto form = std::dynamic_pointer_cast<DMNRealNameView>(realNameForm());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->superview(), panel_);
    // The sid from the sign-in reply proves that the form works with that reply and not with an
    // empty one.
    EXPECT_EQ(form->reponse()->sid(), "sid-42");
    EXPECT_TRUE(ui_.isShown(*form->refuseBtn()));
    ui_.settle();
    Gallery::capture("account-signin-realname-form");
    ui_.type(form->realNameF(), "张三");
    ui_.type(form->userNumberF(), "110101199003071234");
    ui_.tap(form->btn());
    // A z of "1" accepts the check and b is the text shown to the user. The notice request follows
    // within the second that passes next.
    ASSERT_TRUE(answerCoded("login/idcheck", platform::Dictionary{{"z", "1"}, {"b", "认证成功"}}));
    EXPECT_TRUE(toasted("认证成功"));
    ui_.advance(1.0);
    ASSERT_EQ(sentTo(kNotice), 1U);
    EXPECT_TRUE(realNameForm()) << "the form stays until the chooser opens";

    // A notice with a new id shows in place of the panel and stores its id.
    auto hud = panel_->hud();
    // The overlay is up while the notice request is under way and has to be gone as soon as the
    // reply is in.
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->superview(), game_) << "the overlay lies on the key window";
    EXPECT_EQ(hud->backgroundColor(), platform::Color::rgba(0, 0, 0, 0.1));
    ASSERT_TRUE(answerJson(kNotice, notice("0", "12", platform::Value("维护公告：今晚十点停服一小时"))));
    EXPECT_FALSE(panel_->hud());
    auto page = noticePage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(panel_->isHidden());
    // The page is put beside the hidden panel, in the same superview, rather than on it. On the
    // panel it would be hidden too.
    EXPECT_EQ(page->view()->superview(), panel_->superview());
    EXPECT_EQ(page->textView()->text(), "维护公告：今晚十点停服一小时");
    // The id is stored when the notice shows, before the user closes it.
    EXPECT_EQ(ShareVale::sharedInstance()->noticeId(), "12");
    clearToasts();
    Gallery::capture("account-signin-notice");
    tapTitled("我知道了");
    EXPECT_FALSE(noticePage());
    // The test's own reference keeps the page alive, so its view can still be asked whether it was
    // taken off the screen.
    EXPECT_FALSE(page->view()->superview());

    // The chooser comes full screen; the real-name form is gone.
    auto screen = chooser();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->modalPresentationStyle(), platform::PresentationStyle::FullScreen);
    EXPECT_EQ(screen->delegate().get(), static_cast<DMNSubNameVCDelegate*>(panel_.get()));
    EXPECT_FALSE(realNameForm());
    ControllerDriver::waitForTransitions();
    ASSERT_TRUE(answerGzip(kSubAccounts, subAccountList(3)));
    ui_.settle();
    Gallery::capture("account-signin-chooser");
    // Rows count from zero, so row 1 is the second sub-account, and the result must carry
    // player01_sub2, 170000002 and sign2.
    pick(1);

    // The panel leaves downwards; then the result carries the sub-account's own values.
    EXPECT_EQ(ShareVale::sharedInstance()->subUserName(), "player01_sub2");
    // The transform holds its final value as soon as the animation starts, so this alone does not
    // show that the panel has left. The success is held back until the 0.6 s have run.
    EXPECT_EQ(panel_->transform(), platform::AffineTransform::translation(0, 600));
    // Stays false when no transform animation of the panel is in flight, so a sudden jump to the
    // end position fails as well as wrong timing does.
    bool leaving = false;
    for (const auto& a : ui_.animationsInFlight())
        if (a.view == panel_ && a.record->keyPath == "transform")
            leaving = a.record->duration == 0.6 && a.record->springDamping == 0.75 &&
                      a.record->springVelocity == 0 && a.options == platform::AnimationOptionCurveEaseIn;
    EXPECT_TRUE(leaving);
    EXPECT_TRUE(results_.successes.empty()) << "not before the panel is down";
    ui_.advance(0.6);
    ASSERT_EQ(results_.successes.size(), 1U);
    EXPECT_EQ(results_.successes[0].loginTime, "170000002");
    EXPECT_EQ(results_.successes[0].userName, "player01_sub2");
    EXPECT_EQ(results_.successes[0].sign, "sign2");
    EXPECT_TRUE(results_.failures.empty());
    EXPECT_TRUE(toasted("登录成功"));
    EXPECT_FALSE(panel_->dp()->timer()) << "the loading ring ended";
}

TEST_F(SignInChainTest, ARefusedRealNameLeavesTheFormUpAndRefusingGoesOn) {
    signInAccepted("1", "0");
    ui_.advance(1.5);
    ASSERT_TRUE(
        ControllerDriver::tapAlertAction(ControllerDriver::presentedAlert(std::string("提示")), "确定"));
    auto form = std::dynamic_pointer_cast<DMNRealNameView>(realNameForm());
    ASSERT_TRUE(form);
    // Neither field was filled in, and the request still goes out: the refusal and its text come
    // from the server.
    ui_.tap(form->btn());
    ASSERT_TRUE(answerCoded("login/idcheck", platform::Dictionary{{"z", "0"}, {"b", "身份证号码有误"}}));
    EXPECT_TRUE(toasted("身份证号码有误"));
    // An accepted check moves on within one second, so after two the chain is known to be standing
    // still.
    ui_.advance(2);
    EXPECT_EQ(sentTo(kNotice), 0U);
    EXPECT_TRUE(realNameForm());
    // Refusing needs no reply and no wait: the notice request is there right after the tap.
    ui_.tap(form->refuseBtn());
    EXPECT_EQ(sentTo(kNotice), 1U);
}

// ---- notice ----

struct NoticeCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    platform::Value status;
    // A Value and not a string, so that a case can also send a number or null.
    platform::Value id;
    std::optional<platform::Value> content; // nothing: no "content" key
    // What an earlier notice left in the store. Nothing means that no notice was ever stored.
    std::optional<std::string> storedId;
    bool shows;
    std::optional<std::string> storedAfter;
};

// The fixture already derives from the test base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class SignInNoticeTest : public SignInChainTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(SignInNoticeTest, TheNoticeShowsByItsStatusAndIdAndNeverWithNullContent) {
    const NoticeCase& c = GetParam();
    // Has to be stored before the notice reply arrives, because the reply's id is compared with
    // it.
    ShareVale::sharedInstance()->setNoticeId(c.storedId);
    signInAccepted();
    ui_.advance(1.5);
    ASSERT_TRUE(answerJson(kNotice, notice(c.status, c.id, c.content)));
    // The outcomes are tied together: either the page shows and the panel hides, or the panel
    // stays and the chooser opens.
    EXPECT_EQ(static_cast<bool>(noticePage()), c.shows);
    EXPECT_EQ(panel_->isHidden(), c.shows);
    EXPECT_EQ(static_cast<bool>(chooser()), !c.shows) << "a notice that does not show leads to the chooser";
    EXPECT_EQ(ShareVale::sharedInstance()->noticeId(), c.storedAfter);
    if (c.shows) {
        // A notice without the content key still shows, with an empty text.
        EXPECT_EQ(noticePage()->textView()->text(),
                  c.content && c.content->isText() ? c.content->asText() : "");
        tapTitled("我知道了");
        EXPECT_TRUE(chooser());
    }
}

// Status "1" shows the notice even when its id is the stored one. With "0" it shows only for a
// different id: 6 against a stored 5 shows and stores 6, while the number 5 equals the text "5"
// and is skipped. Null content overrides both, so status "1" with id 7 shows nothing and leaves 5
// stored.
const NoticeCase kNotices[] = {
    {"status_one_every_time", "1", "5", platform::Value("公告"), "5", true, "5"},
    {"same_id_skipped", "0", "5", platform::Value("公告"), "5", false, "5"},
    {"new_id_shown_and_stored", "0", "6", platform::Value("公告"), "5", true, "6"},
    {"numeric_id_by_its_text", "0", platform::Value(std::int64_t{5}), platform::Value("公告"), "5", false,
     "5"},
    {"null_content_never", "1", "7", platform::Value(), "5", false, "5"},
    {"no_content_new_id_empty_page", "0", "8", std::nullopt, "5", true, "8"},
    {"no_ids_are_equal", "0", platform::Value(), platform::Value("公告"), std::nullopt, false, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rule, SignInNoticeTest, ::testing::ValuesIn(kNotices),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SignInChainTest, AFailingNoticeRequestOpensTheChooserWithoutAWord) {
    signInAccepted();
    ui_.advance(1.5);
    ASSERT_TRUE(failTransport(kNotice));
    EXPECT_FALSE(panel_->hud());
    EXPECT_TRUE(chooser());
    // Neither error text may appear: a notice that cannot be fetched must not hold up or disturb
    // the sign-in.
    EXPECT_FALSE(toasted("无法链接服务器"));
    EXPECT_FALSE(toasted("获取失败"));
}

// ---- chooser ----

TEST_F(SignInChainTest, SigningOutOnTheChooserReturnsToTheFormWithoutAReport) {
    signInAccepted();
    ui_.advance(1.5);
    // A notice that shows hides the panel first, so signing out afterwards also has to bring the
    // panel back into sight.
    ASSERT_TRUE(answerJson(kNotice, notice("0", "9", platform::Value("公告"))));
    tapTitled("我知道了");
    ControllerDriver::waitForTransitions();
    ASSERT_TRUE(answerGzip(kSubAccounts, subAccountList(2)));
    tapTitled("退出登录");
    ControllerDriver::waitForTransitions();
    EXPECT_FALSE(chooser());
    EXPECT_FALSE(panel_->isHidden());
    EXPECT_EQ(panel_->UsingStyle(), 0);
    EXPECT_EQ(panel_->loginName()->text(), "player01");
    EXPECT_EQ(panel_->loginPwd()->text(), "secret1");
    // The accepted sign-in had set this to 1, and signing out resets it. Switching account during
    // the welcome wait leaves it at 1.
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 0U);
    EXPECT_TRUE(results_.successes.empty());
    EXPECT_TRUE(results_.failures.empty());

    // The user can sign in again on the same panel.
    tapTitled("登录");
    // The first of the two is the sign-in at the start of the test. The second is sent with the
    // name and password still in the form.
    EXPECT_EQ(sentTo(kSignIn), 2U);
}

TEST_F(SignInChainTest, ASubAccountWithItsOwnNameIsReportedByThatName) {
    signInAccepted();
    ui_.advance(1.5);
    // Even a single sub-account has to be picked by the user: the chooser does not skip itself.
    throughNoticeToChooser(1);
    pick(0);
    ui_.advance(0.6);
    ASSERT_EQ(results_.successes.size(), 1U);
    EXPECT_EQ(results_.successes[0].userName, "player01_sub1");
    EXPECT_NE(results_.successes[0].userName, ShareVale::sharedInstance()->userName());
}

TEST_F(SignInChainTest, GoingToTheGameWithTheReplyReportsTheAccountsOwnValues) {
    // The cast binds the temporary reply to a reference so that its address can be taken. The
    // temporary lives only until the end of this statement, so the pointer is good for this call
    // alone.
    auto reply = LoginResult::responseWithDic(&static_cast<const platform::Value&>(loginAccepted()));
    // Called directly, without a sign-in or a chooser before it, so there are no sub-account
    // values to report. The same 0.6 s slide still comes before the result.
    panel_->goToGameWithResponse(reply);
    EXPECT_EQ(panel_->transform(), platform::AffineTransform::translation(0, 600));
    ui_.advance(0.6);
    ASSERT_EQ(results_.successes.size(), 1U);
    EXPECT_EQ(results_.successes[0].loginTime, "1700000000");
    EXPECT_EQ(results_.successes[0].userName, "player01");
    EXPECT_EQ(results_.successes[0].sign, "account-sign");
}

} // namespace
} // namespace signin
