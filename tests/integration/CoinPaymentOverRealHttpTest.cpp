// The payment centre's coin run over real HTTP against the stand-in SDK server: the balance the
// server offers, a payment that it settles (the balance goes down), and one it refuses for a
// short balance (nothing spent; the game hears the server's message and code).

#include "tests/integration/PayCentreStage.h"

namespace realhttp {
namespace {

using CoinPaymentOverRealHttpTest = PayCentreStage;

TEST_F(CoinPaymentOverRealHttpTest, CoinsPayUntilTheBalanceIsShortAndTheRefusalCarriesTheServersCode) {
    showGameWithHelperButton();
    signInPlayer();
    ASSERT_EQ(database().account(kPlayer)->coins, 15000);

    // 6 yuan are 60 coins of the 150.
    open("6");
    EXPECT_TRUE(helper_->isHidden());
    EXPECT_EQ(centre()->remainPtbL()->text(), "（余额:150平台币）");
    EXPECT_TRUE(centre()->rowButton(PVNewPayVC::kPtbStyle)->isSelected()) << "the first offered way";
    EXPECT_TRUE(shows("60平台币"));
    tapTitled("立即支付");
    EXPECT_FALSE(centre()->payBtn()->isEnabled());
    ASSERT_TRUE(waitFor([this] { return !reports_.empty(); }, "the coin payment"));
    EXPECT_EQ(reports_, std::vector<Report>{paid("支付成功", "6")});
    EXPECT_TRUE(toasted("支付成功"));
    EXPECT_EQ(database().account(kPlayer)->coins, 9000);
    const auto orders = database().orders(kPlayer, "paid", 0, 10);
    ASSERT_EQ(orders.size(), 1U);
    EXPECT_EQ(orders[0].way, "ptb");
    EXPECT_EQ(orders[0].amount, 6000);
    EXPECT_EQ(orders[0].roleId, "role-7");
    EXPECT_EQ(orders[0].cpExtend, "agg-778-1");
    closeTransitions();
    EXPECT_FALSE(centre()) << "the centre closed";
    EXPECT_FALSE(helper_->isHidden()) << "the floating button is back";
    ui_.advance(2.5); // the toast goes

    // 10 yuan are 100 coins: more than the 90 left.
    open("10");
    EXPECT_EQ(centre()->remainPtbL()->text(), "（余额:90平台币）");
    tapTitled("立即支付");
    ASSERT_TRUE(waitFor([this] { return reports_.size() == 2; }, "the refusal"));
    EXPECT_EQ(reports_[1], failed("平台币余额不足", "-9", "10"));
    EXPECT_TRUE(toasted("平台币余额不足"));
    EXPECT_EQ(database().account(kPlayer)->coins, 9000) << "nothing spent";
    EXPECT_EQ(database().orders(kPlayer, "", 0, 10).size(), 1U) << "no order for the refusal";
    closeTransitions();
    ASSERT_TRUE(centre()) << "the centre stays for another way";
    EXPECT_TRUE(centre()->payBtn()->isEnabled());
    EXPECT_TRUE(helper_->isHidden());
}

} // namespace
} // namespace realhttp
