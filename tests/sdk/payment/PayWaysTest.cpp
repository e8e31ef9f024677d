// The payment centre's pay ways: the request, the rows shown for the offered way codes, the
// balances, the discount, the selection and every price text, the failed loads, and closing
// before paying.

#include "tests/sdk/payment/PaymentFixture.h"

#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

namespace paymenttest {
namespace {

using PayWaysTest = PaymentFixture;

// The fields are compared as a whole dictionary, so an extra or a missing one fails. A field with
// no value is still sent, as empty text, so that the server finds every key.
TEST_F(PayWaysTest, TheRequestNamesThePlayerAndTheGameWithEveryFieldPresent) {
    open();
    EXPECT_EQ(net_->lastRequest().url(), "http://sdk.test/sdkapi/Paysec/getPayWayios");
    EXPECT_EQ(fieldsOf("Paysec/getPayWayios"),
              (platform::Value(platform::Dictionary{
                  {"zz", "player1"}, {"z", "app-9"}, {"b", "778"}, {"bb", "chan-1"}, {"os", "ios"}})));
    // The first request is answered and the centre closed, so that the second opening sends a
    // fresh request with the changed user name.
    answerPayWays(payWays({"7"}));
    centre()->popAction();
    ui_.advance(1);

    // Before any sign-in the user name is sent as "".
    ShareVale::sharedInstance()->setUserName(std::nullopt);
    open();
    EXPECT_EQ(fieldsOf("Paysec/getPayWayios").find("zz")->asText(), "");
}

// The offered list and what the centre makes of it. shown and selected hold row styles, not way
// codes: code 1 belongs to the row with style 3, while 4 to 8 keep their numbers.
struct RowsCase {
    const char* name;
    platform::Array data;
    std::vector<std::uint64_t> shown;
    std::uint64_t payStyle;
    std::uint64_t selected;
};

// Which rows appear depends on the whole list, but the choice depends on its first element alone.
// The centre does not move on to the next code when the first has no row.
TEST_F(PayWaysTest, RowsAreShownForTheOfferedWayCodesAndTheFirstIsChosen) {
    auto ways = [](std::initializer_list<platform::Value> codes) {
        platform::Array data;
        for (const auto& code : codes)
            data.push_back(platform::Dictionary{{"z", code}});
        return data;
    };
    // With 8 and 1 the rows are 3 and 8 in screen order, and 8 is chosen because it came first.
    // With 2 and 7 the style is 2 while no row is marked, although row 7 is shown. When the first
    // element is no object the style stays 0, even with row 6 on offer.
    const RowsCase cases[] = {
        {"8-1", ways({"8", "1"}), {3, 8}, 8, 8},
        {"1", ways({"1"}), {3}, 3, 3},
        {"all", ways({"7", "1", "8", "4", "5", "6"}), {3, 4, 5, 6, 7, 8}, 7, 7},
        {"none", {}, {}, 0, 0},
        {"2-7", ways({"2", "7"}), {7}, 2, 0},
        {"9-5", ways({"9", "x", "5"}), {5}, 9, 0},
        // Codes given as numbers count by their text; elements that are not objects, and objects
        // without a usable code, offer nothing (a first element that is no object selects nothing).
        {"numbers-and-junk",
         {platform::Value("junk"), platform::Dictionary{{"d", "x"}}, platform::Dictionary{{"z", ""}},
          platform::Dictionary{{"z", 6}}},
         {6},
         0,
         0},
        {"4-first", ways({4, "6"}), {4, 6}, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        answerPayWays(platform::Dictionary{{"code", "1"}, {"data", c.data}, {"ttb", "0"}, {"djq", "0"}});
        EXPECT_EQ(shownRows(), c.shown);
        EXPECT_EQ(centre()->payStyle(), c.payStyle);
        EXPECT_EQ(selectedRow(), c.selected);
        // The answered request has to take the overlay away, even when the list is empty.
        EXPECT_FALSE(centre()->hud());
        capture(std::string("centre-ways-") + c.name);
        // Hidden rows take no room, so the pay button moves up under the shown ones.
        const auto pay = platform::testkit::UiDriver::centerOnScreen(*centre()->payBtn());
        // Each shown row adds 58 points. The fixed parts add up to 280, so the button's middle is
        // at 280 with no row and at 396 with two.
        const double lastRowBottom = c.shown.empty() ? 0 : 58.0 * static_cast<double>(c.shown.size());
        EXPECT_DOUBLE_EQ(pay.y, 64 + 12 + 120 + 16 + 20 + lastRowBottom + 24 + 24);
        centre()->popAction();
        ui_.advance(1);
    }
}

// taps holds row styles pressed after the first choice was made from the codes, so an empty list
// checks what loading alone displays.
struct PriceCase {
    const char* name;
    std::string money;
    platform::Value discount;
    std::vector<std::string> codes;
    std::vector<std::uint64_t> taps;
    std::string list;
    bool listStruck;
    std::string real;
    std::string discountText;
};

TEST_F(PayWaysTest, PriceTextsFollowTheChosenWayInThirtyTwoBitArithmetic) {
    // Channels show the money as given and the product with two decimals. Coins multiply by ten
    // first: 6 shows 60, and 48 at 0.8. Vouchers ignore the discount and write 10折 without a
    // decimal, unlike the 10.0折 of a channel at no discount. A discount of 0, null or plain text
    // counts as 1.
    const PriceCase cases[] = {
        {"6 at 0.8 on the WeChat row", "6", "0.8", {"8", "7"}, {}, "6元", true, "4.80元", "（8.0折）"},
        {"10 at 0.85", "10", "0.85", {"7"}, {}, "10元", true, "8.50元", "（8.5折）"},
        {"6.00 kept as given", "6.00", "0.8", {"7"}, {}, "6.00元", true, "4.80元", "（8.0折）"},
        {"32-bit product", "12.35", "0.9", {"5"}, {}, "12.35元", true, "11.11元", "（9.0折）"},
        {"vouchers pay the full price", "10", "0.85", {"7", "4"}, {4}, "10元", true, "10.00元", "（10折）"},
        {"vouchers first", "6", "0.8", {"4"}, {}, "6元", true, "6.00元", "（10折）"},
        {"coins first", "6", "0.8", {"1", "7"}, {}, "60平台币", true, "48平台币", "（8.0折）"},
        {"coins at 0.85", "10", "0.85", {"1"}, {}, "100平台币", true, "85平台币", "（8.5折）"},
        {"coins chosen again", "6", "0.8", {"1"}, {3}, "60平台币", true, "48平台币", "（8.0折）"},
        {"from coins to a channel", "6", "0.8", {"1", "7"}, {7}, "6元", true, "4.80元", "（8.0折）"},
        {"from coins to vouchers", "6", "0.8", {"1", "4"}, {4}, "6元", true, "6.00元", "（10折）"},
        {"from vouchers to a channel", "6", "0.8", {"4", "7"}, {7}, "6元", true, "4.80元", "（8.0折）"},
        {"between channels", "6.00", "0.8", {"7", "8"}, {8, 7}, "6.00元", true, "4.80元", "（8.0折）"},
        // The first code reads 0: the first choice keeps the list price as initUI wrote it.
        {"first code no number", "6", "0.8", {"abc", "7"}, {7}, "6元", false, "4.80元", "（8.0折）"},
        {"first code 2", "6", "0.8", {"2", "7"}, {}, "6元", false, "4.80元", "（8.0折）"},
        {"first code 2 then a row", "6", "0.8", {"2", "7"}, {7}, "6元", true, "4.80元", "（8.0折）"},
        {"discount 0", "6", "0", {"7"}, {}, "6元", true, "6.00元", "（10.0折）"},
        {"discount null", "6", platform::Value(), {"7"}, {}, "6元", true, "6.00元", "（10.0折）"},
        {"discount not a number", "6", "abc", {"7"}, {}, "6元", true, "6.00元", "（10.0折）"},
        {"discount as a number", "6", 0.75, {"7"}, {}, "6元", true, "4.50元", "（7.5折）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is already handled when this returns, so the first code's choice has been
        // applied before any tap.
        openWith(payWays(c.codes, c.discount), c.money);
        for (const auto style : c.taps)
            tapRow(style);
        const auto screen = centre();
        EXPECT_EQ(textOf(screen->moneyL()), c.list);
        // The strike-through follows the choosing of a row, not the size of the discount: it is
        // set at 10.0折 too, and is missing only while no row has been chosen.
        EXPECT_EQ(struck(screen->moneyL()), c.listStruck);
        EXPECT_EQ(textOf(screen->realMoneyL()), c.real);
        EXPECT_EQ(textOf(screen->discountL()), c.discountText);
        screen->popAction();
        ui_.advance(1);
    }
}

TEST_F(PayWaysTest, EachRowSelectsItselfAlone) {
    // Loading chooses 7, the first code. The taps begin with 8 and end with 7, so each one has to
    // change the selection.
    openWith(payWays({"7", "8", "5", "6", "1", "4"}));
    const std::pair<std::uint64_t, const char*> rows[] = {{8, "微信h5-2"},   {5, "支付宝APP"},
                                                          {6, "官方微信H5"}, {3, "平台币"},
                                                          {4, "代金券"},     {7, "支付宝app1"}};
    for (const auto& [style, logLine] : rows) {
        SCOPED_TRACE(style);
        // Lines from loading or from earlier taps could hold the expected text, so only what this
        // tap writes may count.
        log_->clear();
        tapRow(style);
        EXPECT_EQ(selectedRow(), style);
        EXPECT_EQ(centre()->payStyle(), style);
        // The kept button has to follow the tap, since it tells the centre which mark to remove
        // when the next row is chosen.
        EXPECT_EQ(centre()->selectedIconBtn(), centre()->rowButton(style));
        EXPECT_TRUE(log_->contains(logLine));
        capture("centre-selected-" + std::to_string(style));
    }
}

TEST_F(PayWaysTest, BalancesAreShownAsReceivedAndTheCoinBalanceIsKept) {
    // One balance is a number and the other is text, and both must appear as received, with no
    // decimals added or dropped.
    openWith(payWays({"1", "4"}, "0.8", 1250, "12.5"));
    EXPECT_EQ(textOf(centre()->remainPtbL()), "（余额:1250平台币）");
    EXPECT_EQ(textOf(centre()->remainDjqL()), "（余额:12.5元）");
    EXPECT_EQ(ShareVale::sharedInstance()->ptbValue(), platform::Value(1250));
    capture("centre-discount-shown");
    centre()->popAction();
    ui_.advance(1);

    open();
    // This reply has neither balances nor a discount. The labels then show (null), and the kept
    // coin balance is cleared, so the 1250 of the earlier reply is not carried over.
    answerPayWays(
        platform::Dictionary{{"code", "1"}, {"data", platform::Array{platform::Dictionary{{"z", "7"}}}}});
    EXPECT_EQ(textOf(centre()->remainPtbL()), "（余额:(null)平台币）");
    EXPECT_EQ(textOf(centre()->remainDjqL()), "（余额:(null)元）");
    EXPECT_FALSE(ShareVale::sharedInstance()->ptbValue());
    // A missing discount counts as none, although the centre opened before this one had 0.8.
    EXPECT_EQ(textOf(centre()->discountL()), "（10.0折）");
    capture("centre-discount-none");
}

TEST_F(PayWaysTest, TheLoggedReplyMasksEverythingButStatusesAndBalances) {
    openWith(payWays({"7", "2"}));
    const std::string text = log_->text();
    // Makes sure the reply was logged at all before the absence of its addresses and tokens is
    // taken as masking.
    ASSERT_TRUE(log_->contains("支付方式 = "));
    EXPECT_TRUE(log_->never("http://pay.test/h5?token=tk-2"));
    EXPECT_TRUE(log_->never("tk-7"));
    // The masking must not go too far: balances, discount and status stay readable, or the log
    // would be of no use when a payment goes wrong.
    for (const char* shown : {"120", "30", "0.8", "ok"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

// The answer is a function because the failures differ in kind: no connection, an unreadable body,
// or a readable reply that refuses. A null toast stands for a failure that shows no message of its
// own.
struct FailedLoadCase {
    const char* name;
    std::function<void(PaymentFixture&)> answer;
    const char* toast;
    std::uint64_t payStyle;
    std::uint64_t selected;
};

TEST_F(PayWaysTest, AFailedLoadLeavesTheRowsAndTheDiscountAsTheyWere) {
    // A reply that cannot be used falls back to style 7, so the player can still try to pay. A
    // refusal by the server, with any code other than 1, chooses nothing. In the last case the
    // list is malformed, so the 0.5 beside it must not be applied either.
    const FailedLoadCase cases[] = {
        {"undecodable", [](PaymentFixture& f) { f.answerUndecodable("Paysec/getPayWayios"); }, nullptr, 7, 7},
        {"unreachable", [](PaymentFixture& f) { f.failRequest("Paysec/getPayWayios"); }, nullptr, 7, 7},
        {"refused",
         [](PaymentFixture& f) {
             f.answerPayWays(
                 platform::Dictionary{{"code", "0"}, {"msg", "账号异常"}, {"data", platform::Array{}}});
         },
         "账号异常", 0, 0},
        {"refused with a number code",
         [](PaymentFixture& f) {
             f.answerPayWays(platform::Dictionary{{"code", 2}, {"msg", "维护中"}});
         },
         "维护中", 0, 0},
        {"data not a list",
         [](PaymentFixture& f) {
             f.answerPayWays(platform::Dictionary{{"code", 1}, {"data", "7"}, {"discount", "0.5"}});
         },
         "数据格式错误", 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.answer(*this);
        const auto screen = centre();
        EXPECT_EQ(c.toast != nullptr, c.toast && toastShown(c.toast));
        EXPECT_EQ(screen->payStyle(), c.payStyle);
        EXPECT_EQ(selectedRow(), c.selected);
        // All six rows remain, as the scene has them, because hiding starts only with a usable
        // list.
        EXPECT_EQ(shownRows(), (std::vector<std::uint64_t>{3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(screen->discount(), 1.0F);
        EXPECT_EQ(textOf(screen->realMoneyL()), "6.00元");
        // The dashes are the text from before any reply, unlike the (null) that a successful reply
        // without balances leaves.
        EXPECT_EQ(textOf(screen->remainPtbL()), "（余额:--平台币）");
        EXPECT_FALSE(screen->hud());
        ui_.advance(1);
        // The overlay fades out or is removed with a delay, so the window is searched only after
        // the clock has moved, beyond the centre having let go of it.
        EXPECT_TRUE(ui_.findByClassName("ProgressOverlay").empty());
        if (c.payStyle == 0) {
            // Nothing is chosen, so the pay button does nothing until a row is.
            const std::size_t before = net_->count();
            tapPay();
            EXPECT_EQ(net_->count(), before);
            EXPECT_TRUE(screen->payBtn()->isEnabled());
            // No row has been chosen, so the list price has not been struck through yet.
            EXPECT_FALSE(struck(screen->moneyL()));
        }
        screen->popAction();
        // The longer wait keeps this case's toast from being found by the next one.
        ui_.advance(3);
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(PayWaysTest, GoingBackBeforePayingReportsNothingAndShowsTheFloatingButton) {
    openWith(payWays({"7", "1"}));
    ASSERT_FALSE(helperShown());
    // The navigation controller is held here, so its bar can still be examined after the tap has
    // begun to close it.
    const auto nav = centreNav();
    ASSERT_TRUE(platform::testkit::ControllerDriver::tapBarItem(
        *nav, *centre()->navigationItem()->leftBarButtonItem()));
    // The floating button is back at once, before the dismissal has finished; the presented
    // controller is checked only after the clock has moved.
    EXPECT_TRUE(helperShown());
    EXPECT_FALSE(nav->navigationBar()->viewWithTag(PVBaseVC::kBarTitleViewTag));
    ui_.advance(1);
    EXPECT_FALSE(game_->presentedViewController());
    EXPECT_TRUE(reports_.empty());
}

// The order is kept outside the screen, so values from an earlier opening would be used by a later
// payment if an entry failed to overwrite them.
TEST_F(PayWaysTest, ANewEntryReplacesEveryKeptValue) {
    openWith(payWays({"7"}));
    centre()->popAction();
    ui_.advance(1);

    // Each argument differs from those of the first opening, so a leftover or swapped value shows.
    // The failure callback is null on purpose.
    PVNewPayVC::loadToPayVCWithroleid(
        "role-8", "server-3", "10", "order-2", "100钻石", "大礼包",
        [this](const Text& m, const Text& money) { reports_.push_back(paid(m, money)); }, nullptr);
    ui_.advance(1);
    const auto order = PayCentreOrder::current();
    EXPECT_EQ(order->roleid, "role-8");
    EXPECT_EQ(order->ServiceID, "server-3");
    EXPECT_EQ(order->aliPayMoney, "10");
    EXPECT_EQ(order->cpExtend, "order-2");
    EXPECT_EQ(order->productName, "100钻石");
    EXPECT_EQ(order->productDesc, "大礼包");
    // The earlier failure callback must be replaced by the empty one, or a failure of this order
    // would be reported to the previous caller.
    EXPECT_FALSE(order->faild);
    EXPECT_EQ(textOf(centre()->productNameL()), "100钻石");
    EXPECT_EQ(textOf(centre()->moneyL()), "10元");
}

} // namespace
} // namespace paymenttest
