// The game host on the scripted engine: the launch, the page's messages reaching the adapter,
// the adapter's results reaching the page, the panels and the retry.

#include "GameHostStage.h"

#include "app/PageCallback.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/ui/TextField.h"
#include "sdk/payment/PayCentreOrder.h"

namespace apptest {
namespace {

using platform::testkit::Gallery;

// Runs the launched game host on a scripted page, network and clock. A test posts a page message,
// moves the clock or settles the queue, answers a captured request, and then reads the newest
// callback script, the toast or the log. Much of the host's work is put off to a later turn, so
// the settle and advance calls between a step and its check belong to the behaviour under test.
// Two pieces of state decide most outcomes: whether the page has finished loading, and the
// super_user_id kept from the last sign-in.
class GameScreenTest : public GameHostStage {};

TEST_F(GameScreenTest, TheLaunchHoldsTwoSecondsThenAsksForTheNoticeAndShowsTheGamePage) {
    // The clock is virtual, so an exact comparison works: on entry to the test body, the launch
    // hold is the only time that has passed.
    EXPECT_DOUBLE_EQ(platform::testkit::now(), AppDelegate::kLaunchHold) << "the main thread was held";
    EXPECT_EQ(sentTo("/init"), 1u) << "the launch went on to the adapter";

    // Other parts find the game screen through the delegate's window.
    auto screen = gameScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(mainWindow()->isKeyWindow());
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    // This registration is the way back from the adapter: without it no sign-in, role or payment
    // result would reach the page.
    EXPECT_EQ(DUVCoreEntity::sharedInstance()->delegate(), screen);

    ASSERT_EQ(page_->loads().size(), 1u);
    EXPECT_EQ(page_->loads()[0].url, kStartUrl);
    EXPECT_TRUE(page_->hasScriptMessageHandler("eventComplete"));
    EXPECT_FALSE(page_->isScrollEnabled());
    EXPECT_FALSE(page_->userScrolls(40)) << "the player cannot scroll the game";
    EXPECT_EQ(screen->wkWebView()->frame(), platform::Rect(0, 0, 375, 667));
    EXPECT_EQ(screen->wkWebView()->scrollView().contentInsetAdjustmentBehavior(),
              platform::ContentInsetAdjustment::Never);
    EXPECT_TRUE(log_->contains(std::string("页面加载  url=") + kStartUrl));
    // Starting a load leaves the flag at 0 and only the finish sets it to 1. Role reports are
    // dropped while it is 0.
    EXPECT_EQ(screen->pageFinished(), 0);
    page_->finishLoad();
    EXPECT_EQ(screen->pageFinished(), 1);
}

TEST_F(GameScreenTest, EveryUrlFormIsAnsweredYesAndAReturnReachesTheWallet) {
    const std::string unknown = "weixin://pay?x=1";
    // Yes is the answer even for a scheme that nobody handles, so the empty wallet list is what
    // shows that the URL was not passed on.
    EXPECT_TRUE(platform::AppLauncher::handleOpenURL(unknown));
    EXPECT_TRUE(platform::AppLauncher::openURL(unknown, "com.other.app", ""));
    EXPECT_TRUE(platform::AppLauncher::openURL(unknown, std::map<std::string, std::string>{}));
    EXPECT_TRUE(wallet_->processedUrls().empty());

    const std::string walletReturn = "PorvelAliPayScheme778://safepay/?resultStatus=9000";
    EXPECT_TRUE(platform::AppLauncher::deliverURL(walletReturn));
    ASSERT_EQ(wallet_->processedUrls().size(), 1u);
    EXPECT_EQ(wallet_->processedUrls()[0], walletReturn);
}

TEST_F(GameScreenTest, CallbacksAreQueuedEscapedForTheirStringAndNeverLogTheToken) {
    page_->finishLoad();
    // The id is escaped twice. JSON turns the backslash into two and the line feed into \n; the
    // script step then doubles those backslashes, giving four and \\n. JSON leaves U+2028 as it
    // is, so only the script step touches it and it ends with a single backslash.
    signInRegistered(Dictionary{{"super_user_id", "O'Brien\\9\u2028\n"}, {"token", "tok-secret-4711"}});
    ASSERT_EQ(callbacks().size(), 1u);
    EXPECT_EQ(
        callbacks()[0],
        R"js(CallbackFromIOS('{"action":"loginNotify","data":{"super_user_id":"O\'Brien\\\\9\u2028\\n","token":"tok-secret-4711"}}'))js");
    // Escaping belongs to the script text alone; the stored id stays raw, because it is sent on
    // with later role reports and orders.
    EXPECT_EQ(gameScreen()->super_user_id(), "O'Brien\\9\u2028\n");

    // The page's answer is logged; the token is nowhere in the log.
    const auto& scripts = page_->scripts();
    page_->complete(scripts.size() - 1, Value("ok"));
    settle();
    EXPECT_TRUE(log_->contains("CallbackFromIOS   Result=ok  error=(null)"));
    // The mask keeps the first two and the last two characters: tok-secret-4711 becomes to****11.
    EXPECT_TRUE(log_->contains(R"("token":"to****11")")) << log_->text();
    EXPECT_TRUE(log_->never("tok-secret-4711"));

    // Always queued: the script runs on a later turn, also when asked on the main thread.
    const auto before = page_->scripts().size();
    gameScreen()->callJS(PageCallback::make(PageCallback::kClientLogout));
    EXPECT_EQ(page_->scripts().size(), before);
    platform::testkit::runDue();
    EXPECT_EQ(page_->scripts().size(), before + 1);

    // A reply without data gives the page "(null)" twice.
    signInRegistered(Value());
    EXPECT_EQ(
        callbacks().back(),
        R"js(CallbackFromIOS('{"action":"loginNotify","data":{"super_user_id":"(null)","token":"(null)"}}'))js");
}

TEST_F(GameScreenTest, WhatIsNoPageMessageIsIgnoredWithALogLine) {
    page_->finishLoad();
    const std::size_t requests = net_->count();
    // These fail at different points: not a text, not JSON, JSON but no object, an action nobody
    // knows, and lists nested 100000 deep. In the last one the bad byte is read as U+FFFD, so the
    // action no longer equals "pay".
    const Value bodies[] = {
        Value(message("pay", role())), // a script object, not a JSON text
        Value("pay"),
        Value(R"(["pay"])"),
        Value(R"({"action":"dance","data":{}})"),
        Value(R"({"action":"pay","data":)" + std::string(100000, '[')),
        Value(std::string("{\"action\":\"pay\xff\"}")),
    };
    // Posting succeeds for each body because the handler exists; the refusal happens inside it.
    for (const auto& body : bodies)
        EXPECT_TRUE(post(body));
    // Two seconds outlast the one-second delay of a sign-in, so work that was merely postponed
    // would have shown itself by now.
    ui_.advance(2);
    EXPECT_EQ(net_->count(), requests);
    EXPECT_EQ(toastText(), "");
    EXPECT_TRUE(callbacks().empty());
    EXPECT_TRUE(log_->contains("eventComplete: ignored, the body is not a JSON text"));
    EXPECT_TRUE(log_->contains("eventComplete: ignored, unknown action dance"));

    // A message under another name is only logged.
    EXPECT_FALSE(page_->postMessage("other", Value(R"({"action":"logout"})")))
        << "the page has no such handler";

    // The same order as a JSON text reaches the adapter (which refuses it: no role report yet).
    post(message("pay", role()));
    EXPECT_EQ(toastText(), "请先调用上报角色方法");
}

TEST_F(GameScreenTest, RoleReportsWaitForTheFinishedPageAndCarryTheFixedMoneyText) {
    // The sign-in id is missing here too, yet no toast appears: the finished page is checked
    // first.
    post(message("uploadGameRoleInfo", role()));
    EXPECT_EQ(toastText(), "") << "dropped: the page has not finished";

    page_->finishLoad();
    post(message("uploadGameRoleInfo", role()));
    EXPECT_EQ(toastText(), "请先获取登录回调的super_user_id") << "an empty role text before the sign-in";
    // Lets the toast expire; otherwise the empty toast text expected after the incomplete reports
    // would still show this one.
    ui_.advance(3);

    // The page's sign-in: the adapter's game id, then the registered sign-in.
    post(message("login"));
    // The sign-in opens one second after the message, so there is nothing to register before the
    // clock has moved.
    ui_.advance(1.0);
    signInRegistered(Dictionary{{"super_user_id", "9001"}, {"token", "tk-1"}});
    // Each pass blanks one field of a fresh role, so the four fields are proved to be required one
    // by one.
    for (const char* required : {"role_id", "service_id", "service_name", "role_name"}) {
        Dictionary incomplete = role();
        incomplete[required] = "";
        post(message("uploadGameRoleInfo", incomplete));
    }
    settle();
    EXPECT_EQ(sentTo("/role/index"), 0u) << "each lacks a required field";
    EXPECT_EQ(toastText(), "");

    // JSON numbers must leave as plain text, 12 as "12" and 1 as "1".
    Dictionary numbers = role();
    numbers["role_level"] = 12;
    numbers["service_id"] = 1;
    post(message("uploadGameRoleInfo", numbers));
    ASSERT_EQ(sentTo("/role/index"), 1u);
    const auto sent = sentFields("/role/index");
    EXPECT_EQ(sent.at("super_user_id"), "9001");
    EXPECT_EQ(sent.at("role_id"), "10086");
    EXPECT_EQ(sent.at("role_level"), "12");
    EXPECT_EQ(sent.at("service_id"), "1");
    EXPECT_EQ(sent.at("service_name"), "一区 晨曦");
    EXPECT_EQ(sent.at("money"), "金币");
    // Both go out as empty text, not as the "(null)" that a missing field reads as.
    EXPECT_EQ(sent.at("describe"), "");
    EXPECT_EQ(sent.at("experience"), "");
    // The code and the message of the refusal are not passed on; the page gets the same callback
    // with empty data.
    answer("/role/index", Dictionary{{"code", 500}, {"msg", "角色已存在"}});
    EXPECT_EQ(callbacks().back(), R"js(CallbackFromIOS('{"action":"uploadGameRoleInfo","data":""}'))js")
        << "answered, accepted or not";

    // After a sign-out the reloaded page must finish again.
    post(message("logout"));
    settle();
    EXPECT_EQ(callbacks().back(), R"js(CallbackFromIOS('{"action":"clientlogout","data":""}'))js");
    EXPECT_EQ(gameScreen()->pageFinished(), 0);
    post(message("uploadGameRoleInfo", role()));
    // The reload hangs on the completion of the sign-out script. Loading earlier would replace the
    // page before it had handled the callback.
    EXPECT_EQ(page_->loads().size(), 1u) << "the page hears of the sign-out first";
    page_->complete(page_->scripts().size() - 1, Value("ok"));
    settle();
    EXPECT_EQ(page_->loads().size(), 2u);
    EXPECT_EQ(page_->loads().back().url, kStartUrl);
    EXPECT_EQ(gameScreen()->pageFinished(), 0);
    EXPECT_EQ(gameScreen()->super_user_id(), "9001") << "kept until the next sign-in";
    // The id is still there, so the unfinished reload is the only thing that holds this report
    // back and the count stays at 1.
    post(message("uploadGameRoleInfo", role()));
    settle();
    EXPECT_EQ(sentTo("/role/index"), 1u);
    page_->finishLoad();
    // No new sign-in is needed: the kept id and the finished page are enough.
    post(message("uploadGameRoleInfo", role()));
    settle();
    EXPECT_EQ(sentTo("/role/index"), 2u);
}

TEST_F(GameScreenTest, EachSignInMessageOpensTheSignInOneSecondLater) {
    // Messages at 0 and 0.25 s fall due at 1.0 and 1.25 s. The checks at 0.75, 1.0, 1.125 and 1.25
    // s show that the second message neither restarts the first delay nor merges with it. The
    // steps are binary fractions, so their sums are exact.
    page_->finishLoad();
    post(message("login"));
    ui_.advance(0.25);
    post(message("login"));
    ui_.advance(0.5);
    EXPECT_EQ(signInWindowsShown(), 0u);
    ui_.advance(0.25);
    EXPECT_EQ(signInWindowsShown(), 1u);
    ui_.advance(0.125);
    EXPECT_EQ(signInWindowsShown(), 1u);
    ui_.advance(0.125);
    EXPECT_EQ(signInWindowsShown(), 2u) << "the adapter was asked twice";
    EXPECT_EQ(DUVCoreEntity::sharedInstance()->tbjhgameid(), "778");
}

TEST_F(GameScreenTest, OrdersCarryTheGameIdAndTheAccountAndTheirResultsReachThePage) {
    page_->finishLoad();
    // Before any sign-in result the order text holds five members only.
    post(message("pay", role()));
    settle();
    EXPECT_TRUE(
        log_->contains("tbjh_superOrder={\n  \"game_id\": \"778\",\n  \"game_order_sn\": \"(null)\","));
    EXPECT_FALSE(log_->contains("\"money\""));
    ui_.advance(3);

    post(message("login"));
    ui_.advance(1.0);
    signInRegistered(Dictionary{{"super_user_id", "9001"}, {"token", "tk-1"}});
    post(message("uploadGameRoleInfo", role()));
    // An order is refused until a role has been reported, so this reply has to come before the
    // order below.
    answer("/role/index",
           Dictionary{{"code", 200}, {"msg", "ok"}, {"data", Dictionary{{"role_id", "agg-7"}}}});

    Dictionary order = role();
    order.insert(
        {{"money", "6.00"}, {"good_name", "60 钻石"}, {"good_id", "diamond_60"}, {"game_order_sn", "G-1"}});
    post(message("pay", order));
    EXPECT_EQ(sentTo("/order/index"), 0u) << "handed over one turn later";
    settle();
    ASSERT_EQ(sentTo("/order/index"), 1u);
    const auto sent = sentFields("/order/index");
    EXPECT_EQ(sent.at("game_id"), "778");
    EXPECT_EQ(sent.at("super_user_id"), "9001");
    EXPECT_EQ(sent.at("good_name"), "60钻石");
    EXPECT_EQ(sent.at("remark"), "") << "a missing remark went as (null) and the adapter emptied it";
    answer("/order/index", Dictionary{{"code", 200}, {"data", Dictionary{{"order_id", "AGG-1"}}}});

    // The order reply opens the payment centre; the test then plays the payment's outcome through
    // its current order.
    auto centre = PayCentreOrder::current();
    ASSERT_TRUE(centre);
    centre->reportSuccess(std::string("支付成功"));
    settle();
    EXPECT_EQ(
        callbacks().back(),
        R"js(CallbackFromIOS('{"action":"payNotify","data":{"channel_order":"AGG-1","cp_order":"G-1","order_id":"AGG-1","status":"1"}}'))js");
    // The same order now fails. The reason and the code stay out of the callback, where only the
    // status changes from "1" to "2".
    centre->reportFailure(std::string("余额不足"), std::string("-9"));
    settle();
    EXPECT_EQ(
        callbacks().back(),
        R"js(CallbackFromIOS('{"action":"payNotify","data":{"channel_order":"AGG-1","cp_order":"G-1","order_id":"AGG-1","status":"2"}}'))js");
}

TEST_F(GameScreenTest, APageThatCannotBeLoadedOffersRetry) {
    // The launch's load fails before the page has committed, which is the case that brings up the
    // alert.
    page_->failLoad(platform::Error("platform.urlLoading", -1004));
    settle();
    auto shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->alertTitle(), "提示");
    EXPECT_EQ(shown->message(), "连接服务器失败");
    ASSERT_EQ(shown->actions().size(), 1u);
    ui_.advance(platform::ViewController::kTransitionDuration);
    Gallery::capture("app-retry-alert");

    // A role report waits for the page that the retry loads.
    ui_.tap(shownButton("重试"));
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_FALSE(alert());
    ASSERT_EQ(page_->loads().size(), 2u);
    EXPECT_EQ(page_->loads().back().url, kStartUrl);
    // A committed page is not yet a finished one: the report below is still dropped without a
    // toast.
    page_->commitLoad();
    post(message("uploadGameRoleInfo", role()));
    EXPECT_EQ(toastText(), "");
    page_->finishLoad();
    post(message("uploadGameRoleInfo", role()));
    EXPECT_EQ(toastText(), "请先获取登录回调的super_user_id");

    // A failure after the page committed is not the retry's business.
    ui_.advance(3);
    post(message("logout"));
    settle();
    // Completing the sign-out script starts the next load; this one commits before it fails.
    page_->complete(page_->scripts().size() - 1, Value());
    settle();
    page_->commitLoad();
    page_->failLoad(platform::Error("platform.urlLoading", -1005));
    settle();
    EXPECT_FALSE(alert());
}

TEST_F(GameScreenTest, ThePagesPanelsAskThePlayer) {
    page_->finishLoad();
    auto told = page_->runAlert("你好");
    EXPECT_TRUE(told->answered) << "at once";
    EXPECT_FALSE(alert());

    auto confirm = page_->runConfirm("确定离开？");
    ui_.advance(platform::ViewController::kTransitionDuration);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle(), "提示");
    EXPECT_EQ(alert()->message(), "确定离开？");
    Gallery::capture("app-confirm-panel");
    ui_.tap(shownButton("确认"));
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_TRUE(confirm->answered);
    EXPECT_TRUE(confirm->confirmed);

    // An empty question still gets its panel, and declining it counts as an answer: answered is
    // true, confirmed false.
    auto refused = page_->runConfirm("");
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_EQ(alert()->message(), "");
    ui_.tap(shownButton("取消"));
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_TRUE(refused->answered);
    EXPECT_FALSE(refused->confirmed);

    auto prompt = page_->runPrompt("角色名", "星海");
    ui_.advance(platform::ViewController::kTransitionDuration);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle(), "角色名");
    ASSERT_EQ(alert()->textFields().size(), 1u);
    EXPECT_EQ(alert()->textFields()[0]->text(), "星海");
    // Typing appends to the default text, so the page receives 星海ab.
    ui_.type(alert()->textFields()[0], "ab");
    Gallery::capture("app-prompt-panel");
    ui_.tap(shownButton("完成"));
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_TRUE(prompt->answered);
    EXPECT_EQ(prompt->text, "星海ab");
}

} // namespace
} // namespace apptest
