// Signing up: the SMS code with its count-down button, and both sign-ups with their results (the
// 1.0 s wait before signing in with what the server returned, and "-8" for a failure).

#include "tests/sdk/account/SignInFixture.h"

namespace signin {
namespace {

using platform::testkit::Gallery;

// Every test starts on the sign-up by phone. The style numbers checked below are 1 for the sign-up
// by name, 2 for the sign-up by phone, 3 for the form with the welcome line and 4 while a sign-up
// is under way.
class SignUpTest : public SignInFixture {
protected:
    // The base set-up comes first and the screen must be open before panel() is asked for its
    // view; the tap then needs that view on screen.
    void SetUp() override {
        SignInFixture::SetUp();
        openAndSettle(results_);
        panel_ = panel();
        tapTitled("注册账号"); // sign-up by phone
    }
    // The field is not emptied here, so a test that asks more than once empties it first.
    void askForCode(const std::string& number) {
        ui_.type(panel_->registerName(), number);
        ui_.tap(panel_->sendCodeBtn());
    }
    std::string codeTitle() const { return panel_->sendCodeBtn()->title().value_or(""); }

    Results results_;
    std::shared_ptr<PVLoginView> panel_;
};

TEST_F(SignUpTest, TheCodeButtonCountsDownFromThirtyAfterTheCodeWasSent) {
    askForCode("13800138000");
    ASSERT_EQ(sentTo("login/yzm"), 1U);
    EXPECT_EQ(lastFields().find("b")->asText(), "13800138000");
    EXPECT_TRUE(panel_->sendCodeBtn()->isEnabled()) << "enabled while the request runs";
    ASSERT_TRUE(answerCoded("login/yzm", platform::Dictionary{{"z", "1"}, {"d", "验证码已发送"}}));
    EXPECT_TRUE(toasted("验证码已发送"));
    EXPECT_FALSE(panel_->sendCodeBtn()->isEnabled());
    Gallery::capture("account-signin-code-counting");

    // Times are seconds since the answer, and the title shows 30 minus that time: 29 gives "剩余1秒".
    // At 30 there is no zero title; the button is enabled again with "重新获取".
    const struct {
        double at;
        const char* title;
        bool enabled;
    } ticks[] = {
        {0, "剩余30秒", false}, {1, "剩余29秒", false}, {29, "剩余1秒", false}, {30, "重新获取", true}};
    double now = 0;
    for (const auto& tick : ticks) {
        // The clock moves by the difference between rows, here 0, 1, 28 and 1 seconds, because the
        // times in the table are absolute.
        ui_.advance(tick.at - now);
        now = tick.at;
        EXPECT_EQ(codeTitle(), tick.title) << tick.at << " s";
        EXPECT_EQ(panel_->sendCodeBtn()->isEnabled(), tick.enabled) << tick.at << " s";
    }
}

TEST_F(SignUpTest, AStyleChangeEndsTheCountDown) {
    askForCode("13800138000");
    ASSERT_TRUE(answerCoded("login/yzm", platform::Dictionary{{"z", "1"}, {"d", "验证码已发送"}}));
    ui_.type(panel_->signCode(), "1234");
    ui_.advance(5);
    // Five seconds in, 25 would remain. Going to the sign-up by name and back must drop both the
    // count and the code typed so far.
    tapTitled("用户名注册 ›");
    tapTitled("手机号快速注册 ›");
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_TRUE(panel_->sendCodeBtn()->isEnabled());
    EXPECT_FALSE(panel_->sendCodeBtn()->isCounting());
    EXPECT_EQ(panel_->signCode()->text(), "");
    // Longer than the 25 seconds that were left, so a timer that had survived the change would
    // have shown itself in the title.
    ui_.advance(30);
    EXPECT_EQ(codeTitle(), "重新获取");
}

TEST_F(SignUpTest, TheCodeNeedsElevenDigitsAndARefusalReenablesTheButton) {
    // One digit short and one digit over, which pins the length to exactly eleven.
    for (const char* number : {"1380013800", "138001380001"}) {
        panel_->registerName()->setText("");
        askForCode(number);
        EXPECT_TRUE(toasted("请填写正确的手机号")) << number;
        // The number is refused before a request is made: the total over all paths stays 0 for
        // both numbers.
        EXPECT_EQ(net_.count(), 0U) << number;
        // Without this the first number's toast could satisfy the check made for the second.
        clearToasts();
    }
    panel_->registerName()->setText("");
    askForCode("13800138000");
    ASSERT_TRUE(answerCoded("login/yzm", platform::Dictionary{{"z", "0"}, {"d", "该手机号已注册"}}));
    EXPECT_TRUE(toasted("该手机号已注册"));
    EXPECT_TRUE(panel_->sendCodeBtn()->isEnabled());
    // The first title, not "重新获取", which only follows a count-down: a refusal never starts one.
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_FALSE(panel_->sendCodeBtn()->isCounting());
}

TEST_F(SignUpTest, AnAcceptedSignUpSignsInOneSecondLaterWithWhatTheServerReturned) {
    tapTitled("用户名注册 ›");
    ui_.type(panel_->registerName(), "newplayer");
    ui_.type(panel_->registerpwd(), "typed-pw");
    tapTitled("立即注册");
    EXPECT_EQ(panel_->UsingStyle(), 4);
    EXPECT_EQ(panel_->dp()->label()->text(), "正在注册...");
    // The name and password returned differ from the typed ones, so the sign-in fields below show
    // which pair was used.
    ASSERT_TRUE(
        answerCoded("login/register",
                    platform::Dictionary{{"z", "1"}, {"b", "newplayer01"}, {"c", "server-pw"}, {"d", "ok"}}));
    EXPECT_TRUE(toasted("注册成功"));
    // 0.9 and then 0.1 seconds bracket the wait: nothing is sent just before 1.0 s, and one
    // request at it.
    ui_.advance(0.9);
    EXPECT_EQ(sentTo(kSignIn), 0U);
    // A touch on the background does not cancel this wait.
    ui_.tapAt({20, 40});
    ui_.advance(0.1);
    ASSERT_EQ(sentTo(kSignIn), 1U);
    EXPECT_EQ(lastFields().find("z")->asText(), "newplayer01");
    EXPECT_EQ(lastFields().find("b")->asText(), "server-pw");
    EXPECT_EQ(panel_->UsingStyle(), 3);
    EXPECT_EQ(panel_->tishiTitle()->text(), "newplayer01, 欢迎回来");
    EXPECT_TRUE(results_.failures.empty());
}

TEST_F(SignUpTest, ARefusedSignUpReturnsToItsEmptiedFormAndReportsMinusEight) {
    // Read before the attempt, so the later check holds whichever way the box starts out.
    const bool ticked = panel_->selectBtn()->isSelected();
    ui_.type(panel_->registerName(), "13800138000");
    ui_.type(panel_->signCode(), "9999");
    ui_.type(panel_->registerpwd(), "secret1");
    tapTitled("立即注册");
    ASSERT_EQ(sentTo("login/phoneRegister"), 1U);
    ASSERT_TRUE(answerCoded("login/phoneRegister", platform::Dictionary{{"z", "0"}, {"d", "验证码错误"}}));

    EXPECT_TRUE(toasted("验证码错误"));
    EXPECT_EQ(panel_->UsingStyle(), 2);
    for (const auto& field : {panel_->registerName(), panel_->signCode(), panel_->registerpwd()})
        EXPECT_EQ(field->text(), "");
    // Only the three text fields are emptied; the tick keeps its state.
    EXPECT_EQ(panel_->selectBtn()->isSelected(), ticked);
    ASSERT_EQ(results_.failures.size(), 1U);
    EXPECT_EQ(results_.failures[0].message, "验证码错误");
    EXPECT_EQ(results_.failures[0].code, "-8");
    EXPECT_TRUE(loginWindow()) << "the screen stays open";

    // Unreachable, from the sign-up by name.
    tapTitled("用户名注册 ›");
    ui_.type(panel_->registerName(), "player02");
    ui_.type(panel_->registerpwd(), "secret2");
    tapTitled("立即注册");
    ASSERT_TRUE(failTransport("login/register"));
    EXPECT_EQ(panel_->UsingStyle(), 1);
    // The list still holds the refusal from the first half, so the transport failure is the second
    // entry. It carries the same "-8" with a fixed message, as no server text arrived.
    ASSERT_EQ(results_.failures.size(), 2U);
    EXPECT_EQ(results_.failures[1].message, "无法链接服务器");
    EXPECT_EQ(results_.failures[1].code, "-8");
}

} // namespace
} // namespace signin
