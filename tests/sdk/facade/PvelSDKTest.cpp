// The SDK facade as its one caller sees it: codes turned into integers for sign-in and payment,
// the payment centre's arguments in their places, the role report's three results (and none for
// an unreadable reply), the user-centre sign-out after two sign-ins reaching the first sign-in
// only and signing the SDK out, LoginOut on its own, and returning URLs judged by exact scheme
// and host.

#include "tests/sdk/facade/FacadeFixture.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/wallet/WalletUrls.h"
#include "sdk/payment/PVPayPlug.h"
#include "sdk/payment/PayCentreOrder.h"

namespace facadetest {
namespace {

using platform::Dictionary;
using platform::Value;

// Drives the facade's static calls and checks what comes out of them: callback arguments, requests
// sent, the stored role and login style, hidden buttons and URLs passed to the wallet. Sign-in
// tests open a screen through the facade, enter a name and password, and then refuse, fail or
// accept the request. Replies arrive when the test supplies them, so state can be checked both
// before and after an answer. The sign-in and payment tests share one table of codes, which holds
// both to the same conversion.
class PvelSDKTest : public FacadeFixture {};

// ---- code conversion ----

struct CodeCase {
    // No value stands for a code that is absent, as distinct from an empty one; both convert to 0.
    Text text;
    std::int64_t code;
};
// Leading blanks and one sign are accepted, then digits are read up to the first other character:
// "  42abc" gives 42 and "12.5" gives 12. Text with no leading number gives 0, so a caller cannot
// tell it from a real "0". A number too large for 64 bits stops at INT64_MAX instead of wrapping.
const CodeCase kCodes[] = {
    {"501", 501},    {"-9", -9},        {"3", 3},   {"-8", -8},
    {"  42abc", 42}, {"+7", 7},         {"0", 0},   {"abc", 0},
    {"", 0},         {std::nullopt, 0}, {"-", 0},   {"12.5", 12},
    {"\t-1x", -1},   {"1 000", 1},      {"x12", 0}, {"99999999999999999999", INT64_MAX},
};

TEST_F(PvelSDKTest, SignInFailureCodesReachTheCallerAsIntegersWithTheMessageSecond) {
    SignIns results;
    openThroughFacade(results);
    auto screen = host();
    ASSERT_TRUE(screen);
    // The failures are reported straight to the screen, without a request, so that codes no server
    // reply would hold can be tried. The screen takes the message first, while the facade's
    // callback gets the code first.
    for (const auto& c : kCodes)
        screen->pvLoginViewLoginFaildeMessage(std::string("失败信息"), c.text);
    // This must stop the test on a mismatch, because the loop below indexes failures by the
    // position in kCodes.
    ASSERT_EQ(results.failures.size(), std::size(kCodes));
    for (std::size_t i = 0; i < std::size(kCodes); ++i) {
        SCOPED_TRACE(kCodes[i].text.value_or("<none>"));
        EXPECT_EQ(results.failures[i].code, kCodes[i].code);
        EXPECT_EQ(results.failures[i].message, "失败信息");
    }
    EXPECT_TRUE(loginWindow()) << "the screen stays open after failures";
    EXPECT_TRUE(results.successes.empty());
}

TEST_F(PvelSDKTest, ARefusedSignInAndAFailedSignUpArriveWithTheirCodes) {
    SignIns results;
    openThroughFacade(results);
    signInWith("player01", "secret1");
    ASSERT_TRUE(answerCoded(kSignIn, signin::loginRefused("密码错误", "-2")));
    // The refusal left the screen usable, so the same name and password can be sent again. This
    // time the transport fails, and the caller gets 501 with a message although no server code
    // exists.
    signInWith("player01", "secret1");
    ASSERT_TRUE(failTransport(kSignIn));
    ASSERT_EQ(results.failures.size(), 2U);
    EXPECT_EQ(results.failures[0].code, -2);
    EXPECT_EQ(results.failures[0].message, "密码错误");
    EXPECT_EQ(results.failures[1].code, 501);
    EXPECT_EQ(results.failures[1].message, "无法连接服务器");
}

TEST_F(PvelSDKTest, AnAcceptedSignInHandsOnTheChosenSubAccountsThreeTexts) {
    SignIns results;
    openThroughFacade(results);
    signInWith("player01", "secret1");
    // Success is reported only for the sub-account picked in this step, which is why the name
    // below is "player01_sub1" and not the "player01" that was typed.
    acceptSignIn();
    ASSERT_EQ(results.successes.size(), 1U);
    EXPECT_EQ(results.successes[0].loginTime, "170000001");
    EXPECT_EQ(results.successes[0].userName, "player01_sub1");
    EXPECT_EQ(results.successes[0].sign, "sign1") << "the sub-account record drops the sign's first letter";
    EXPECT_TRUE(results.failures.empty());
}

TEST_F(PvelSDKTest, ThePaymentCentreGetsItsArgumentsInPlaceAndFailureCodesAsIntegers) {
    struct Heard {
        bool success;
        Text message;
        std::int64_t code;
        Text money;
    };
    // Both callbacks write into one list, which also fixes the order of the reports. A success
    // carries no code and is noted with 0.
    std::vector<Heard> heard;
    // Each of the six texts is different, so two arguments swapped on the way to the order show up
    // in the checks below.
    PvelSDK::loadToPayVCWithroleid(
        std::string("role-7"), std::string("6.00"), std::string("server-2"), std::string("60钻石"),
        std::string("钻石礼包"), std::string("agg-order-1"),
        [&](const Text& message, const Text& money) {
            heard.push_back({true, message, 0, money});
        },
        [&](const Text& message, std::int64_t code, const Text& money) {
            // Here the message comes first and the code second, the reverse of the sign-in failure
            // callback.
            heard.push_back({false, message, code, money});
        });
    // The presentation is animated, so the clock moves on by one transition before the presented
    // screen is checked.
    ui_.advance(platform::ViewController::kTransitionDuration);

    const auto order = PayCentreOrder::current();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->roleid, "role-7");
    EXPECT_EQ(order->ServiceID, "server-2");
    EXPECT_EQ(order->aliPayMoney, "6.00");
    EXPECT_EQ(order->cpExtend, "agg-order-1");
    EXPECT_EQ(order->productName, "60钻石");
    EXPECT_EQ(order->productDesc, "钻石礼包");
    EXPECT_TRUE(gameScreen_->presentedViewController()) << "the centre is up";

    // The results are reported on the order itself, which tests the conversion without going
    // through a payment.
    order->reportSuccess(std::string("充值成功"));
    for (const auto& c : kCodes)
        order->reportFailure(std::string("支付失败"), c.text);
    order->reportFailure(std::nullopt, std::nullopt);
    // One success, one failure for each of the 16 codes and the final empty failure make 18
    // reports.
    ASSERT_EQ(heard.size(), std::size(kCodes) + 2);
    EXPECT_TRUE(heard[0].success);
    EXPECT_EQ(heard[0].message, "充值成功");
    for (std::size_t i = 0; i < std::size(kCodes); ++i) {
        SCOPED_TRACE(kCodes[i].text.value_or("<none>"));
        EXPECT_FALSE(heard[i + 1].success);
        // Entry 0 is the success, so the failure for code i sits at i + 1.
        EXPECT_EQ(heard[i + 1].code, kCodes[i].code);
        EXPECT_EQ(heard[i + 1].message, "支付失败");
    }
    EXPECT_EQ(heard.back().message, std::nullopt) << "an unreadable coin reply: no message, code 0";
    EXPECT_EQ(heard.back().code, 0);
    for (const auto& h : heard)
        EXPECT_EQ(h.money, "6.00") << "the money comes back exactly as given";
}

// ---- role report ----

struct RoleArgs {
    // The defaults form a complete role, so a case overrides just the field it breaks. The attach
    // text may be empty, unlike the other five.
    Text roleId = "r-1", roleName = "角色", roleLevel = "12", zoneId = "1", zoneName = "一区", attach = "";
};

TEST_F(PvelSDKTest, ARoleWithAMissingRequiredFieldGivesTwoAndNothingIsStoredOrSent) {
    // An older role is stored first, so the test can tell "left alone" from "overwritten" or
    // "removed".
    const Value previous = Dictionary{{"roleId", "old"}};
    platform::UserDefaults::standard()->set(PvelSDK::kRoleInfoKey, previous);
    const struct {
        const char* name;
        RoleArgs args;
    } cases[] = {
        {"roleId empty", {.roleId = ""}},       {"roleName absent", {.roleName = std::nullopt}},
        {"roleLevel empty", {.roleLevel = ""}}, {"zoneId absent", {.zoneId = std::nullopt}},
        {"zoneName empty", {.zoneName = ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> results;
        PvelSDK::SetUserInfoDataWithRoleId(c.args.roleId, c.args.roleName, c.args.roleLevel, c.args.zoneId,
                                           c.args.zoneName, c.args.attach,
                                           [&](std::int64_t r) { results.push_back(r); });
        // The 2 arrives during the call itself; no reply is supplied and no time passes.
        EXPECT_EQ(results, std::vector<std::int64_t>{2});
        EXPECT_EQ(storedRole(), previous);
    }
    // Checked once after the loop, so it covers all five cases.
    EXPECT_EQ(sentTo(kRole), 0U);
}

TEST_F(PvelSDKTest,
       ARoleReportGivesOneWhenAcceptedZeroWhenRefusedOrUnreachableAndNothingForAnUnreadableReply) {
    // Each answer is a function because it can run only once the report has been sent. An empty
    // results list means that the callback is not called at all, which a caller waiting for a
    // result has to allow for.
    const struct {
        const char* name;
        std::function<bool()> answer;
        std::vector<std::int64_t> results;
    } cases[] = {
        {"accepted",
         [this] {
             return answerCoded(kRole, Dictionary{{"code", "1"}});
         },
         {1}},
        {"accepted as a number with text after",
         [this] {
             // The code is read as a leading number, not compared as text, so "1 ok" counts as 1.
             return answerCoded(kRole, Dictionary{{"code", "1 ok"}});
         },
         {1}},
        {"refused",
         [this] {
             return answerCoded(kRole, Dictionary{{"code", "0"}});
         },
         {0}},
        {"unreachable", [this] { return failTransport(kRole); }, {0}},
        {"unreadable", [this] { return answerUndecodable(kRole); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> results;
        PvelSDK::SetUserInfoDataWithRoleId(std::string("r-1"), std::string("角色"), std::string("12"),
                                           std::string("1"), std::string("一区"), std::string(""),
                                           [&](std::int64_t r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << "nothing before the reply";
        ASSERT_TRUE(c.answer());
        // Pending work is run before the comparison, so that a late or second callback would be
        // caught as well.
        ui_.settle();
        EXPECT_EQ(results, c.results);
        // Whatever the reply, the role is stored first, the empty attach as "ext" "".
        EXPECT_EQ(storedRole(), Value(Dictionary{{"roleId", "r-1"},
                                                 {"roleName", "角色"},
                                                 {"roleLevel", "12"},
                                                 {"zoneId", "1"},
                                                 {"zoneName", "一区"},
                                                 {"ext", ""}}));
        // Toasts from one reply are removed so that they do not carry over into the next case.
        clearToasts();
    }
}

TEST_F(PvelSDKTest, TheRoleIsSentFromTheStoredRoleAndNotWrittenToDiskAtOnce) {
    PvelSDK::SetUserInfoDataWithRoleId(std::string("r-9"), std::string("剑客"), std::string("30"),
                                       std::string("2"), std::string("二区"), std::string(""),
                                       [](std::int64_t) {});
    // The values all differ, so a field sent under the wrong key is noticed. The request is still
    // unanswered here, and the test needs no reply.
    const auto fields = lastFields();
    EXPECT_EQ(fields.find("c")->asText(), "r-9");
    EXPECT_EQ(fields.find("d")->asText(), "剑客");
    EXPECT_EQ(fields.find("e")->asText(), "30");
    EXPECT_EQ(fields.find("f")->asText(), "2");
    EXPECT_EQ(fields.find("x")->asText(), "二区");
    EXPECT_EQ(fields.find("h")->asText(), "") << "the empty attach is sent as the empty text";

    const std::string file = platform::UserDefaults::standard()->path();
    // The defaults file may not exist yet if nothing has been flushed; a missing file counts as
    // "not on disk" instead of failing the read.
    const auto onDisk =
        platform::FileSystem::exists(file) ? platform::PropertyList::readFile(file) : std::nullopt;
    EXPECT_FALSE(onDisk && onDisk->find(PvelSDK::kRoleInfoKey)) << "stored without an immediate flush";
    ASSERT_TRUE(platform::UserDefaults::standard()->flush());
    const auto flushed = platform::PropertyList::readFile(file);
    ASSERT_TRUE(flushed);
    EXPECT_TRUE(flushed->find(PvelSDK::kRoleInfoKey)) << "it reaches the disk with the next flush";
}

// ---- signing out ----

TEST_F(PvelSDKTest, TheUserCentreSignOutAfterTwoSignInsGoesToTheFirstSignInAndSignsTheSdkOut) {
    SignIns first;
    openThroughFacade(first);
    signInWith("player01", "secret1");
    acceptSignIn();
    auto button = helperButton();
    ASSERT_TRUE(button);
    // The hook must be present after the first sign-in, since the test calls it later; calling an
    // empty function would throw.
    ASSERT_TRUE(button->loginOutBlock());

    SignIns second;
    // The second sign-in has its own callbacks, so the two result sets show which caller hears
    // about the sign-out.
    openThroughFacade(second); // signs in again by itself: the stored style is 1
    acceptSignIn();
    ASSERT_EQ(second.successes.size(), 1U);
    EXPECT_FALSE(button->isHidden());
    // Only the growth of this count is compared, so reports sent earlier in the test do not
    // matter.
    const std::size_t logoutsBefore = sentTo(kLogout);

    // Long after, the player signs out in the user centre.
    ui_.advance(60);
    // Calling the hook stands for the sign-out in the user centre. It still leads to the callbacks
    // of the first sign-in, with code -9, and the second caller hears nothing.
    button->loginOutBlock()();
    ASSERT_EQ(first.failures.size(), 1U);
    EXPECT_EQ(first.failures[0].code, -9);
    EXPECT_EQ(first.failures[0].message, "注销");
    EXPECT_TRUE(second.failures.empty());
    // The facade's LoginOut ran through the host's hook.
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(sentTo(kLogout), logoutsBefore + 1);
    // The style is already 2 while the report is unanswered; the stored name is emptied only by
    // the reply that follows.
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2U);
    EXPECT_EQ(sdkLoginOuts_, 0) << "the facade replaced the fixture's counting hook";

    ASSERT_TRUE(answerCoded(kLogout, Dictionary{{"z", "1"}}));
    EXPECT_EQ(ShareVale::sharedInstance()->userName(), "");
    EXPECT_TRUE(toasted("退出成功"));
    ui_.advance(3);
    EXPECT_TRUE(button->isHidden()) << "the button stays hidden after a sign-out";
}

TEST_F(PvelSDKTest, LoginOutHidesOnlyTheFirstButtonSendsTheReportAndStoresStyleTwoAtOnce) {
    ShareVale::sharedInstance()->setUserName(std::string("player01"));
    ShareVale::sharedInstance()->setLoginStyle(1);
    // The decoy is added ahead of the real buttons, so a walk that hid the first subview, or the
    // first button of whatever class, would hide it.
    auto decoy = std::make_shared<platform::Button>(platform::Rect(0, 0, 10, 10)); // another class
    auto first = std::make_shared<signin::TestHelperButton>();
    auto second = std::make_shared<signin::TestHelperButton>();
    game_->addSubview(decoy);
    game_->addSubview(first);
    game_->addSubview(second);

    PvelSDK::LoginOut();
    EXPECT_FALSE(decoy->isHidden());
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden()) << "the walk stops at the first";
    EXPECT_EQ(sentTo(kLogout), 1U);
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2U) << "before the reply";
    EXPECT_EQ(lastFields().find("z")->asText(), "player01");

    // Unreachable: the stored name stays.
    ASSERT_TRUE(failTransport(kLogout));
    // With no reply the name is kept, yet the style stays 2: the local sign-out does not depend on
    // the server.
    EXPECT_EQ(ShareVale::sharedInstance()->userName(), "player01");
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2U);
}

TEST_F(PvelSDKTest, LoginOutWithoutAButtonStillReportsAndTheNextScreenPrefillsTheEmptiedName) {
    ShareVale::sharedInstance()->setUserName(std::string("player01"));
    // No helper button was added to the game window, so the walk finds nothing to hide and the
    // report must go out all the same.
    PvelSDK::LoginOut();
    EXPECT_EQ(sentTo(kLogout), 1U);
    // Even a reply that cannot be decoded empties the name, in contrast to the transport failure
    // in the previous test.
    ASSERT_TRUE(answerUndecodable(kLogout)) << "any reply empties the name";
    EXPECT_EQ(ShareVale::sharedInstance()->userName(), "");

    SignIns results;
    openThroughFacade(results);
    EXPECT_EQ(sentTo(kSignIn), 0U) << "style 2 does not sign in again";
    EXPECT_EQ(panel()->loginName()->text(), "");
}

// ---- returning URLs ----

TEST_F(PvelSDKTest, AReturningUrlIsHandedToTheWalletOnlyForTheExactSchemeAndHost) {
    std::vector<std::string> reported;
    // The callback is set on the shared bridge, which is where a wallet result ends up once the
    // facade has handed the URL over.
    PVPayPlug::sharedInstance()->setBlock(
        [&](std::uint64_t, const std::string& message, const std::optional<platform::Error>&) {
            reported.push_back(message);
        });
    const std::string query = "/?resultStatus=9000&memo=ok";
    // The 778 in the accepted scheme is the game id from PV.plist. The refused rows change the
    // letter case, the host, the id or the whole scheme, so a comparison that ignores case or
    // checks just a prefix fails.
    const struct {
        std::string url;
        bool handed;
    } cases[] = {
        {"PorvelAliPayScheme778://safepay" + query, true},
        {"porvelalipayscheme778://safepay" + query, false},
        {"PORVELALIPAYSCHEME778://safepay" + query, false},
        {"PorvelAliPayScheme778://SafePay" + query, false},
        {"PorvelAliPayScheme778://pay" + query, false},
        {"PorvelAliPayScheme779://safepay" + query, false},
        {"PorvelAliPayScheme://safepay" + query, false},
        {"https://safepay" + query, false},
        {"not a url", false},
    };
    auto application = platform::Application::shared();
    using Form = std::function<void(const std::string&)>;
    // The three entry points differ in how they receive the source, and each must judge a URL in
    // the same way. The number in the trace is the position in this list.
    const Form forms[] = {
        [&](const std::string& url) { PvelSDK::handleOpenURL(*application, url); },
        [&](const std::string& url) { PvelSDK::openURLFromSource(*application, url, "com.wallet", ""); },
        [&](const std::string& url) {
            PvelSDK::openURL(*application, url, {{"source", "com.wallet"}});
        },
    };
    for (std::size_t form = 0; form < std::size(forms); ++form)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(form) + " " + c.url);
            // Both lists keep growing over all forms and URLs, so each call is judged by its own
            // increase: one URL and one report when handed on, none otherwise.
            const std::size_t before = wallet_->processedUrls().size();
            const std::size_t reportsBefore = reported.size();
            forms[form](c.url);
            EXPECT_EQ(wallet_->processedUrls().size(), before + (c.handed ? 1 : 0));
            EXPECT_EQ(reported.size(), reportsBefore + (c.handed ? 1 : 0));
        }
    // One accepted URL through three entry points gives three reports.
    ASSERT_EQ(reported.size(), 3U);
    EXPECT_EQ(reported[0], "充值成功") << "the result reaches the callback the bridge holds";
    // The result dictionary holds the query's two items as text. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(PVPayPlug::sharedInstance()->alipayResultDic(),
              (Dictionary{{"resultStatus", "9000"}, {"memo", "ok"}}));
}

} // namespace
} // namespace facadetest
