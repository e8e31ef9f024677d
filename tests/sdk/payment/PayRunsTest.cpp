// The payment centre's channel runs: what each run sends, what the game hears for every outcome,
// whether the centre closes, and the pay button through each run.

#include "tests/sdk/payment/PaymentFixture.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/wallet/WalletUrls.h"
#include "sdk/payment/PVPayPlug.h"

namespace paymenttest {
namespace {

// A run goes in a fixed order: open the centre with pay ways, tap pay, answer the order request,
// then let the wallet app or the web page end it. The helpers here cover the steps after the tap,
// and what the game hears gathers in reports_.
class PayRunsTest : public PaymentFixture {
public:
    // The wallet app hands its result back through the return URL, as the SDK facade passes it on.
    void walletReturns(const platform::Dictionary& result) {
        // The scheme is the plug's own, so the URL matches the one that was given to the wallet
        // when the payment started.
        const std::string url = platform::walletUrls::resultUrl(PVPayPlug::returnScheme(), result);
        wallet_->processOrderWithPaymentResult(
            url, [](const platform::Dictionary& r) { PVPayPlug::sharedInstance()->setAlipayResultDic(r); });
        settle();
    }
    void walletOrderAccepted(const std::string& path = "Alipayappnew/apppayios") {
        // For the wallet paths a z of 1 accepts the order and c carries the signed string that is
        // handed to the wallet app. A refusal has another z and its text in b.
        answerJson(path, platform::Dictionary{{"z", "1"}, {"c", "app_id=9&biz=order-1&sign=SIGNEDxyz"}});
    }
    void wechatOrderAccepted(const std::string& path = "Wxh5new/h5pay") {
        // The WeChat paths use other keys: code 1 accepts and data is the address of the page. The
        // page is pushed with an animation, so the clock moves on before a test looks for it.
        answerCoded(path, platform::Dictionary{{"code", "1"}, {"data", "http://pay.test/wx/1?prepay=px1"}});
        ui_.advance(platform::ViewController::kTransitionDuration);
    }
    std::shared_ptr<PVWebPayVC> shownPage() const {
        // Null when the centre is not presented and also when the top controller is not a web
        // page, so one call answers both questions.
        const auto nav = centreNav();
        return nav ? std::dynamic_pointer_cast<PVWebPayVC>(nav->topViewController()) : nullptr;
    }
    void becomeActive() {
        platform::Application::shared()->deliver(platform::Application::LifeCycleEvent::DidBecomeActive);
        settle();
    }
    void backOnPage() {
        // A failed assertion returns from this helper only; the calling case then fails again at
        // its reports.
        const auto page = shownPage();
        ASSERT_TRUE(page);
        ASSERT_TRUE(platform::testkit::ControllerDriver::tapBarItem(
            *centreNav(), *page->navigationItem()->leftBarButtonItem()));
    }
    // The count covers the whole test, not one case, so callers compare it with an earlier
    // reading.
    std::size_t requestsTo(const std::string& pathSuffix) const { return net_->countEndingWith(pathSuffix); }
};

// wayCode is the code the server offers, not the row's style. finish plays everything after the
// tap, heard is the full list of reports, and a null toast means that toasts are not checked for
// the case.
struct RunCase {
    const char* name;
    std::string wayCode;
    std::string orderPath;
    std::function<void(PayRunsTest&)> finish;
    std::vector<Report> heard;
    bool closes;
    const char* toast = nullptr;
};

TEST_F(PayRunsTest, EveryOutcomeReachesTheGameWithTheMoneyAsGiven) {
    // Two decimals on purpose: reports must carry the game's own string, not the computed price or
    // a shortened 6.
    const std::string money = "6.00";
    // A payment that reached the wallet or the page closes the centre whatever its outcome. An
    // order that could not be made is reported with code 3 and leaves the centre open for another
    // try. Coins and vouchers close it only when paid.
    const RunCase cases[] = {
        {"wallet app paid",
         "7",
         "Alipayappnew/apppayios",
         [](PayRunsTest& t) {
             t.walletOrderAccepted();
             // The memo plays no part in a success: the message the game hears is fixed text.
             t.walletReturns({{"resultStatus", "9000"}, {"memo", ""}});
         },
         {paid("充值成功", money)},
         true},
        {"wallet app cancelled",
         "5",
         "Alipayapp/apppayios",
         [](PayRunsTest& t) {
             t.walletOrderAccepted("Alipayapp/apppayios");
             t.walletReturns({{"resultStatus", "6001"}, {"memo", "用户中途取消"}});
         },
         {failed("支付失败,用户取消支付", "6001", money)},
         true},
        {"wallet app failed",
         "7",
         "Alipayappnew/apppayios",
         [](PayRunsTest& t) {
             t.walletOrderAccepted();
             t.walletReturns({{"resultStatus", "4000"}, {"memo", "订单支付失败"}});
         },
         {failed("支付失败", "4000", money)},
         true},
        {"wallet result without a status",
         "7",
         "Alipayappnew/apppayios",
         [](PayRunsTest& t) {
             t.walletOrderAccepted();
             // An empty dictionary counts as a failure with code 0 and not as a pending payment,
             // so the centre closes here too.
             t.walletReturns({});
         },
         {failed("支付失败", "0", money)},
         true},
        {"wallet payment ended inside the provider",
         "7",
         "Alipayappnew/apppayios",
         [](PayRunsTest& t) {
             t.walletOrderAccepted();
             // The wallet ends without a return URL. The report has to equal that of a cancel that
             // came back through one.
             t.wallet_->finishInsideSdk({{"resultStatus", "6001"}, {"memo", "取消"}});
             t.settle();
         },
         {failed("支付失败,用户取消支付", "6001", money)},
         true},
        {"wallet order refused",
         "7",
         "Alipayappnew/apppayios",
         [](PayRunsTest& t) {
             // The server's text goes to the toast, while the game hears the fixed message with
             // code 3.
             t.answerJson("Alipayappnew/apppayios", platform::Dictionary{{"z", "0"}, {"b", "订单创建失败"}});
         },
         {failed("无法通知服务器", "3", money)},
         false,
         "订单创建失败"},
        {"wallet order unreachable",
         "5",
         "Alipayapp/apppayios",
         [](PayRunsTest& t) { t.failRequest("Alipayapp/apppayios"); },
         {failed("无法通知服务器", "3", money)},
         false,
         "无法链接服务器"},
        {"WeChat page, back in the app",
         "8",
         "Wxh5new/h5pay",
         [](PayRunsTest& t) {
             t.wechatOrderAccepted();
             // No reply tells whether the player paid; coming back to the app is enough for the
             // completed report. The game's side has to learn the true state elsewhere.
             t.becomeActive();
         },
         {paid("支付完成", money)},
         true},
        {"WeChat page, back on the page",
         "6",
         "Wxh5/h5pay",
         [](PayRunsTest& t) {
             t.wechatOrderAccepted("Wxh5/h5pay");
             // Leaving by the back item gives the same report as returning to the app, through the
             // page's one callback.
             t.backOnPage();
         },
         {paid("支付完成", money)},
         true},
        {"WeChat order refused",
         "8",
         "Wxh5new/h5pay",
         [](PayRunsTest& t) {
             t.answerCoded("Wxh5new/h5pay", platform::Dictionary{{"code", "0"}, {"msg", "下单失败"}});
         },
         {failed("无法通知服务器", "3", money)},
         false,
         "下单失败"},
        {"WeChat order unreachable",
         "6",
         "Wxh5/h5pay",
         [](PayRunsTest& t) { t.failRequest("Wxh5/h5pay"); },
         {failed("无法通知服务器", "3", money)},
         false,
         "无法链接服务器"},
        {"coins paid",
         "1",
         "Ttbpay/ttbnew",
         [](PayRunsTest& t) {
             t.answerCoded("Ttbpay/ttbnew",
                           platform::Dictionary{{"z", "1"}, {"c", "平台币支付成功"}, {"b", "P-1"}});
         },
         {paid("平台币支付成功", money)},
         true,
         "平台币支付成功"},
        {"coins short",
         "1",
         "Ttbpay/ttbnew",
         [](PayRunsTest& t) {
             // For -9 the message is taken from b even though c is present; the x in c would show
             // up in the report if the wrong field were read.
             t.answerCoded("Ttbpay/ttbnew",
                           platform::Dictionary{{"z", "-9"}, {"b", "平台币余额不足"}, {"c", "x"}});
         },
         {failed("平台币余额不足", "-9", money)},
         false,
         "平台币余额不足"},
        {"coins refused",
         "1",
         "Ttbpay/ttbnew",
         [](PayRunsTest& t) {
             // For another refusal the message is taken from c, so the choice of field depends on
             // z.
             t.answerCoded("Ttbpay/ttbnew", platform::Dictionary{{"z", "0"}, {"c", "订单异常"}});
         },
         {failed("订单异常", "0", money)},
         false,
         "订单异常"},
        {"coins unreachable",
         "1",
         "Ttbpay/ttbnew",
         [](PayRunsTest& t) { t.failRequest("Ttbpay/ttbnew"); },
         {failed("无法连接服务器", "501", money)},
         false,
         "无法连接服务器"},
        {"coins reply unreadable",
         "1",
         "Ttbpay/ttbnew",
         [](PayRunsTest& t) { t.answerUndecodable("Ttbpay/ttbnew"); },
         {failed(std::nullopt, std::nullopt, money)},
         false},
        {"vouchers paid",
         "4",
         "Ttbpay/djqpay",
         [](PayRunsTest& t) {
             t.answerCoded("Ttbpay/djqpay", platform::Dictionary{{"z", "1"}, {"c", "代金券支付成功"}});
         },
         {paid("代金券支付成功", money)},
         true,
         "代金券支付成功"},
        {"vouchers short",
         "4",
         "Ttbpay/djqpay",
         [](PayRunsTest& t) {
             t.answerCoded("Ttbpay/djqpay", platform::Dictionary{{"z", "-9"}, {"b", "代金券余额不足"}});
         },
         {failed("代金券余额不足", "-9", money)},
         false,
         "代金券余额不足"},
        {"vouchers unreachable",
         "4",
         "Ttbpay/djqpay",
         [](PayRunsTest& t) { t.failRequest("Ttbpay/djqpay"); },
         {failed("无法连接服务器", "501", money)},
         false,
         "无法连接服务器"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so the reports of the case before must not count for
        // this one.
        reports_.clear();
        openWith(payWays({c.wayCode}), money);
        ASSERT_TRUE(centre()->payBtn()->isEnabled());
        // Several cases share a path, for example the five that use way 7, so only the growth of
        // the count is meaningful.
        const std::size_t ordersBefore = requestsTo(c.orderPath);

        tapPay();
        EXPECT_FALSE(centre()->payBtn()->isEnabled());
        // The count below must rise by one, not two: a second order for the same purchase could
        // charge the player twice.
        tapPay(); // ignored while the run is under way
        EXPECT_EQ(requestsTo(c.orderPath), ordersBefore + 1);

        c.finish(*this);
        if (c.toast) {
            EXPECT_TRUE(toastShown(c.toast)) << c.toast;
        }
        // Closing the centre takes time, so its dismissal is judged only after the clock has
        // moved.
        ui_.advance(1);
        // The whole list is compared, so a report made twice fails just as a missing one does.
        EXPECT_EQ(reports_, c.heard);
        if (c.closes) {
            EXPECT_FALSE(game_->presentedViewController());
            EXPECT_TRUE(helperShown());
        } else {
            ASSERT_TRUE(centre());
            // After a failure that leaves the centre open the button has to work again, or the
            // player could not retry or choose another way.
            EXPECT_TRUE(centre()->payBtn()->isEnabled());
            EXPECT_FALSE(helperShown());
            // The next case opens a centre of its own, so one that stayed open has to be closed
            // first.
            centre()->popAction();
        }
        // Extra time for a toast to go away, because later cases expect the same texts and could
        // otherwise match an old one.
        ui_.advance(3);
    }
}

TEST_F(PayRunsTest, ThePayButtonStaysDisabledWhileThePlayerIsAway) {
    openWith(payWays({"7", "8"}));
    tapPay();
    walletOrderAccepted();
    ASSERT_EQ(wallet_->starts().size(), 1U);
    // The string from the server's reply reaches the wallet app unchanged; altering any part of a
    // signed order would spoil its signature.
    EXPECT_EQ(wallet_->starts()[0].order, "app_id=9&biz=order-1&sign=SIGNEDxyz");
    EXPECT_EQ(wallet_->starts()[0].returnScheme, "PorvelAliPayScheme778");
    EXPECT_FALSE(centre()->payBtn()->isEnabled());
    capture("centre-away-in-the-wallet-app");
    // Choosing another row must not enable the button again, as that would allow a second payment
    // beside the one still open in the wallet app.
    tapRow(8);
    tapPay();
    EXPECT_FALSE(requested("Wxh5new/h5pay"));
    EXPECT_TRUE(reports_.empty());
    // The wallet payment is left without a result on purpose; closing the centre makes room for
    // the WeChat half of the test.
    centre()->popAction();
    ui_.advance(1);

    openWith(payWays({"8"}));
    tapPay();
    wechatOrderAccepted();
    const auto page = shownPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem()->title(), "微信支付");
    EXPECT_EQ(page->webView()->request()->url, "http://pay.test/wx/1?prepay=px1");
    // The centre lies under the page but is still alive, and its button waits for the page to
    // finish.
    EXPECT_FALSE(centre()->payBtn()->isEnabled());
    EXPECT_TRUE(reports_.empty());
    capture("pay-page");
}

// One order request and the fields to check in it. Fields that are neither expected nor listed as
// absent are not looked at, so a case may name just the prices.
struct SentCase {
    const char* name;
    std::string money;
    platform::Value discount;
    std::string wayCode;
    std::string path;
    platform::Dictionary expected; // the fields that carry the prices; "?" stands for any order number
    std::vector<std::string> absent;
};

TEST_F(PayRunsTest, RunsSendThePricesInTheirOwnFormats) {
    // Coins are sent at ten to the unit: 6 gives p 60, and at 0.8 b is 48. The channels send p as
    // given and b with two decimals, 6 at 0.8 giving 4.80. 12.35 at 0.9 is exactly 11.115, but the
    // 32-bit product lies just below it, about 11.1149998, so 11.11 is sent. Vouchers send the
    // money untouched, 6.5, without p or xx.
    const SentCase cases[] = {
        {"coins",
         "6",
         "0.8",
         "1",
         "Ttbpay/ttbnew",
         {{"z", "ptb"},
          {"p", "60"},
          {"b", "48"},
          {"xx", "0.80"},
          {"f", "player1"},
          {"x", "role-7"},
          {"h", "server-2"},
          {"j", "778"},
          {"k", "60钻石"},
          {"l", "钻石礼包"},
          {"y", "order-778-1"},
          {"tr", "player1_a"},
          {"c", advertisingId},
          {"d", "app-9"},
          {"e", "chan-1"},
          {"os", "ios"}},
         {"n"}},
        {"wallet app without a discount",
         "6",
         platform::Value(),
         "7",
         "Alipayappnew/apppayios",
         {{"z", "zfb"},
          {"p", "6"},
          {"b", "6.00"},
          {"xx", "1.00"},
          {"x", "?"},
          {"c", "player1"},
          {"d", "role-7"},
          {"e", "server-2"},
          {"n", "order-778-1"}},
         {}},
        {"the first wallet path",
         "6",
         "0.8",
         "5",
         "Alipayapp/apppayios",
         {{"p", "6"}, {"b", "4.80"}, {"xx", "0.80"}},
         {}},
        {"WeChat page in 32-bit arithmetic",
         "12.35",
         "0.9",
         "8",
         "Wxh5new/h5pay",
         {{"z", "wx"}, {"p", "12.35"}, {"b", "11.11"}, {"xx", "0.90"}, {"x", "?"}, {"l", "60钻石"}},
         {}},
        {"the first WeChat path", "6", "0.8", "6", "Wxh5/h5pay", {{"p", "6"}, {"b", "4.80"}}, {}},
        {"vouchers pay the money as given",
         "6.5",
         "0.8",
         "4",
         "Ttbpay/djqpay",
         {{"z", "djq"}, {"b", "6.5"}, {"f", "player1"}, {"x", "role-7"}},
         {"p", "xx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(payWays({c.wayCode}, c.discount), c.money);
        // The order is never answered; the request is complete once it is sent, and that is all
        // this test reads.
        tapPay();
        const platform::Value fields = fieldsOf(c.path);
        for (const auto& [key, value] : c.expected) {
            const platform::Value* sent = fields.find(key);
            ASSERT_TRUE(sent) << key;
            // An order number differs on each run, so only its length is checked. The milliseconds
            // take 13 digits today, so 14 demands at least one more character.
            if (value.asText() == "?")
                EXPECT_GE(sent->asText().size(), 14U) << key; // milliseconds since 1970 and a random part
            else
                EXPECT_EQ(*sent, value) << key;
        }
        // A stray price field matters as much as a wrong one, so these keys must be missing and
        // not merely empty.
        for (const auto& key : c.absent)
            EXPECT_FALSE(fields.find(key)) << key;
        centre()->popAction();
        ui_.advance(1);
    }
}

TEST_F(PayRunsTest, WithNoRunForTheStyleThePayButtonDoesNothing) {
    // The first code is taken as the chosen style even when the centre has no row for it, so the
    // tap reaches doPay with a style that leads to no run.
    for (const char* first : {"2", "9", "0"}) {
        SCOPED_TRACE(first);
        openWith(payWays({first}));
        // Opening the centre has already sent a request, hence the comparison with a count taken
        // just before the tap.
        const std::size_t before = net_->count();
        tapPay();
        EXPECT_EQ(net_->count(), before);
        // The button must not be disabled here, because no run exists that would enable it again.
        EXPECT_TRUE(centre()->payBtn()->isEnabled());
        centre()->popAction();
        ui_.advance(1);
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(PayRunsTest, AWalletResultAfterTheCentreClosedStillReachesTheGame) {
    openWith(payWays({"7"}));
    tapPay();
    walletOrderAccepted();
    // Leaving by the back item while the wallet still has the payment reports nothing, since the
    // outcome is not known yet.
    ASSERT_TRUE(platform::testkit::ControllerDriver::tapBarItem(
        *centreNav(), *centre()->navigationItem()->leftBarButtonItem()));
    ui_.advance(1);
    ASSERT_FALSE(game_->presentedViewController());
    EXPECT_TRUE(reports_.empty());

    walletReturns({{"resultStatus", "6001"}, {"memo", "取消"}});
    // The completion must not depend on the closed screen: the message, the code and the money 6
    // still arrive when the result finally comes.
    EXPECT_EQ(reports_, (std::vector<Report>{failed("支付失败,用户取消支付", "6001", "6")}));
    EXPECT_TRUE(helperShown());
}

TEST_F(PayRunsTest, ASecondReturnUrlReportsAgain) {
    // The game receives its order id with each report and can tell the repeat.
    openWith(payWays({"7"}));
    tapPay();
    walletOrderAccepted();
    walletReturns({{"resultStatus", "9000"}});
    ui_.advance(1);
    // The completion stays in place after its first use, so the same URL delivered again leads to
    // a second report. The centre is already closed and has to stay that way.
    walletReturns({{"resultStatus", "9000"}});
    EXPECT_EQ(reports_, (std::vector<Report>{paid("充值成功", "6"), paid("充值成功", "6")}));
    EXPECT_FALSE(game_->presentedViewController());
}

TEST_F(PayRunsTest, TheWeChatPageFinishesOnceAndIsReleasedWithTheCentre) {
    openWith(payWays({"8"}));
    tapPay();
    wechatOrderAccepted();
    ASSERT_TRUE(shownPage());
    // Becoming active finishes the page, and the report closes the centre together with the page
    // on its stack.
    becomeActive();
    ui_.advance(1);
    EXPECT_EQ(reports_, (std::vector<Report>{paid("支付完成", "6")}));
    // The log line shows that the page was really destroyed. If the centre and the page's callback
    // held each other, it would not appear.
    EXPECT_TRUE(log_->contains("web销毁了"));
    // The page is gone, so a later return to the app reports nothing more.
    becomeActive();
    EXPECT_EQ(reports_.size(), 1U);
}

// This run is started by calling the method with a type and a title, without choosing a row. It
// shares the button, the report texts and the closing with the other runs, but takes its address
// from c when z is 1.
TEST_F(PayRunsTest, TheH5RunShowsItsOwnPageAndReportsWhenItIsLeft) {
    openWith(payWays({"7"}));
    centre()->goToPayWithType("wxh5", "H5支付");
    EXPECT_FALSE(centre()->payBtn()->isEnabled());
    const platform::Value fields = fieldsOf("Jzpayzk/pay");
    EXPECT_EQ(fields.find("z")->asText(), "wxh5");
    // The discounted price is sent as for the other channels: 6 at 0.8 is 4.80.
    EXPECT_EQ(fields.find("b")->asText(), "4.80");
    answerCoded("Jzpayzk/pay", platform::Dictionary{{"z", "1"}, {"c", "http://pay.test/h5/2"}});
    ui_.advance(1);
    const auto page = shownPage();
    ASSERT_TRUE(page);
    // The page is separate from the one the centre keeps in payVC, so code that uses payVC does
    // not reach this page.
    EXPECT_NE(page, centre()->payVC());
    EXPECT_EQ(page->navigationItem()->title(), "H5支付");
    EXPECT_EQ(page->url(), "http://pay.test/h5/2");
    backOnPage();
    ui_.advance(1);
    EXPECT_EQ(reports_, (std::vector<Report>{paid("支付完成", "6")}));
    EXPECT_FALSE(game_->presentedViewController());
    EXPECT_TRUE(helperShown());

    // The second round covers the refusal, with its text in b. It reports code 3 and keeps the
    // centre open, so the button has to come back.
    openWith(payWays({"7"}));
    centre()->goToPayWithType("wxh5", "H5支付");
    answerCoded("Jzpayzk/pay", platform::Dictionary{{"z", "0"}, {"b", "通道维护"}});
    EXPECT_TRUE(toastShown("通道维护"));
    // The report of the first round is still in the list, so only the last one is compared.
    EXPECT_EQ(reports_.back(), failed("无法通知服务器", "3", "6"));
    EXPECT_TRUE(centre()->payBtn()->isEnabled());
}

// Two signatures pass through this run, one in the server's order and one in the wallet's result,
// and neither may reach the log.
TEST_F(PayRunsTest, ThePaymentLogNamesNoSignedOrder) {
    openWith(payWays({"7"}));
    tapPay();
    walletOrderAccepted();
    wallet_->finishInsideSdk(
        {{"resultStatus", "4000"}, {"memo", "失败"}, {"result", "trade=1&sign=RSAxyz123"}});
    settle();
    // Asserted first, because the checks for missing text below would also hold if nothing had
    // been logged at all.
    ASSERT_TRUE(log_->contains("回调 = "));
    EXPECT_TRUE(log_->contains("4000"));
    EXPECT_TRUE(log_->never("RSAxyz123"));
    EXPECT_TRUE(log_->never("SIGNEDxyz"));
}

} // namespace
} // namespace paymenttest
