// The payment centre's coin run over real HTTP against the stand-in SDK server: the balance and
// the discount the server offers, a payment that it settles at the price the centre showed (the
// balance goes down), and one it refuses for a short balance (nothing spent; the game hears the
// server's message and code).

#include "tests/integration/PayCentreStage.h"

namespace realhttp {
namespace {

using CoinPaymentOverRealHttpTest = PayCentreStage;

TEST_F(CoinPaymentOverRealHttpTest,
       CoinsPayTheShownDiscountedPriceUntilTheBalanceIsShortAndTheServerRefuses) {
    showGameWithHelperButton();
    signInPlayer();
    ASSERT_EQ(database().account(kPlayer)->coins, 15000);
    ASSERT_TRUE(database().setPayWays(kPlayer, "1,4,7", "0.8"));

    // 6 yuan are 60 coins, 48 with the discount, of the 150.
    open("6");
    EXPECT_TRUE(helper_->isHidden());
    EXPECT_EQ(centre()->remainPtbL()->text(), "（余额:150平台币）");
    EXPECT_TRUE(centre()->rowButton(PVNewPayVC::kPtbStyle)->isSelected()) << "the first offered way";
    EXPECT_TRUE(shows("48平台币")) << "the price to pay";
    EXPECT_TRUE(shows("60平台币")) << "the list price";
    tapTitled("立即支付");
    EXPECT_FALSE(centre()->payBtn()->isEnabled());
    ASSERT_TRUE(waitFor([this] { return !reports_.empty(); }, "the coin payment"));
    EXPECT_EQ(reports_, std::vector<Report>{paid("支付成功", "6")});
    EXPECT_TRUE(toasted("支付成功"));
    EXPECT_EQ(database().account(kPlayer)->coins, 10200) << "the price shown was taken";
    const auto orders = database().orders(kPlayer, "paid", 0, 10);
    ASSERT_EQ(orders.size(), 1U);
    EXPECT_EQ(orders[0].way, "ptb");
    EXPECT_EQ(orders[0].amount, 4800);
    EXPECT_EQ(orders[0].roleId, "role-7");
    EXPECT_EQ(orders[0].cpExtend, "agg-778-1");
    closeTransitions();
    EXPECT_FALSE(centre()) << "the centre closed";
    EXPECT_FALSE(helper_->isHidden()) << "the floating button is back";
    ui_.advance(2.5); // the toast goes

    // 20 yuan are 160 coins with the discount: more than the 102 left.
    open("20");
    EXPECT_EQ(centre()->remainPtbL()->text(), "（余额:102平台币）");
    EXPECT_TRUE(shows("160平台币"));
    tapTitled("立即支付");
    ASSERT_TRUE(waitFor([this] { return reports_.size() == 2; }, "the refusal"));
    EXPECT_EQ(reports_[1], failed("平台币余额不足", "-9", "20"));
    EXPECT_TRUE(toasted("平台币余额不足"));
    EXPECT_EQ(database().account(kPlayer)->coins, 10200) << "nothing spent";
    EXPECT_EQ(database().orders(kPlayer, "", 0, 10).size(), 1U) << "no order for the refusal";
    closeTransitions();
    ASSERT_TRUE(centre()) << "the centre stays for another way";
    EXPECT_TRUE(centre()->payBtn()->isEnabled());
    EXPECT_TRUE(helper_->isHidden());
}

} // namespace
} // namespace realhttp
