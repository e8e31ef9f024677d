// The stand-in SDK server's payments: pay ways with balances, orders with signed order strings and
// page addresses, and coin and voucher payments that stop with "-9" when the balance runs out.

#include "servers/PasswordHash.h"
#include "tests/servers/SdkServicesFixture.h"

using platform::Dictionary;
using platform::Value;

namespace {

class SdkPaymentServiceTest : public servicestest::SdkServicesFixture {
protected:
    void SetUp() override {
        options_.startingCoins = 10000;   // 100 coins
        options_.startingVouchers = 1000; // 10 yuan
        SdkServicesFixture::SetUp();
        signUpAndIn("alice", "pw");
    }
    servers::SdkPaymentService& payments() { return services_->payments(); }

    static Dictionary coinFields(const std::string& amount) {
        return {{"z", "ptb"}, {"b", amount}, {"p", amount}, {"f", "alice"},
                {"j", "778"}, {"x", "r-1"},  {"k", "月卡"}};
    }
    static Dictionary orderFields(const std::string& amount) {
        return {{"c", "alice"}, {"b", amount}, {"p", amount}, {"f", "778"},
                {"j", "app-9"}, {"l", "月卡"}, {"x", "o-1"}};
    }
};

TEST_F(SdkPaymentServiceTest, PayWaysShowTheSignedInAccountsBalances) {
    auto ways = payments().payWays(request("Paysec/getPayWayios", {{"zz", "alice"}, {"z", "app"}}));
    EXPECT_EQ(textOf(ways, "code"), "1");
    EXPECT_EQ(textOf(ways, "ttb"), "100");
    EXPECT_EQ(textOf(ways, "djq"), "10");
    EXPECT_EQ(textOf(ways, "discount"), "1");
    const Value* data = valueOf(ways).find("data");
    ASSERT_TRUE(data && data->isArray());
    EXPECT_EQ(data->asArray().front().find("z")->asText(), "1");

    // Without a signed-in account the balances stay hidden.
    EXPECT_EQ(textOf(payments().payWays(request("Paysec/getPayWayios", {{"zz", "mallory"}})), "ttb"), "0");
    EXPECT_EQ(textOf(payments().payWays(request("Paysec/getPayWayios", {{"z", "app"}})), "ttb"), "0");
}

TEST_F(SdkPaymentServiceTest, CoinsPayUntilTheBalanceRunsOut) {
    struct Step {
        const char* amount;
        const char* status;
        const char* message; // under "c" for success, "b" for -9
        const char* balanceAfter;
    };
    const Step steps[] = {
        {"60", "1", "支付成功", "40"},     {"48", "-9", "平台币余额不足", "40"},
        {"40", "1", "支付成功", "0"},      {"1", "-9", "平台币余额不足", "0"},
        {"0", "0", "金额不正确", "0"},     {"-5", "0", "金额不正确", "0"},
        {"1.234", "0", "金额不正确", "0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.amount);
        auto reply = payments().coinPayment(request("Ttbpay/ttbnew", coinFields(s.amount)));
        EXPECT_EQ(textOf(reply, "z"), s.status);
        EXPECT_EQ(textOf(reply, std::string(s.status) == "1" ? "c" : "b"), s.message);
        EXPECT_EQ(textOf(payments().payWays(request("Paysec/getPayWayios", {{"zz", "alice"}})), "ttb"),
                  s.balanceAfter);
    }
}

TEST_F(SdkPaymentServiceTest, PaidOrdersAreRecorded) {
    auto reply = payments().coinPayment(request("Ttbpay/ttbnew", coinFields("12.5")));
    ASSERT_EQ(textOf(reply, "z"), "1");
    auto order = services_->database().order(textOf(reply, "b"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->amount, 1250);
    EXPECT_EQ(order->way, "ptb");
    EXPECT_EQ(order->status, "paid");
    EXPECT_EQ(order->productName, "月卡");
}

TEST_F(SdkPaymentServiceTest, VouchersPayInYuanFromTheirOwnBalance) {
    Dictionary fields{{"z", "djq"}, {"b", "6.00"}, {"f", "alice"}, {"j", "778"}};
    EXPECT_EQ(textOf(payments().voucherPayment(request("Ttbpay/djqpay", fields)), "z"), "1");
    auto refused = payments().voucherPayment(request("Ttbpay/djqpay", fields));
    EXPECT_EQ(textOf(refused, "z"), "-9");
    EXPECT_EQ(textOf(refused, "b"), "代金券余额不足");
    EXPECT_EQ(textOf(payments().payWays(request("Paysec/getPayWayios", {{"zz", "alice"}})), "djq"), "4");
    EXPECT_EQ(textOf(payments().payWays(request("Paysec/getPayWayios", {{"zz", "alice"}})), "ttb"), "100");
}

TEST_F(SdkPaymentServiceTest, NoPaymentWithoutALiveSession) {
    services_->accounts().signOut(request("login/logout", {{"z", "alice"}}));
    auto coins = payments().coinPayment(request("Ttbpay/ttbnew", coinFields("1")));
    EXPECT_EQ(textOf(coins, "z"), "0");
    EXPECT_EQ(textOf(coins, "c"), "请先登录");
    EXPECT_EQ(textOf(payments().walletAppOrder(request("Alipayapp/apppayios", orderFields("6"))), "b"),
              "请先登录");
    EXPECT_EQ(textOf(payments().weChatPageOrder(request("Wxh5/h5pay", orderFields("6"))), "msg"), "请先登录");
    EXPECT_EQ(services_->database().account("alice")->coins, 10000);
}

TEST_F(SdkPaymentServiceTest, WalletAppOrdersCarryAStringSignedWithTheDatabasesKey) {
    auto reply = payments().walletAppOrder(request("Alipayappnew/apppayios", orderFields("4.80")));
    ASSERT_EQ(textOf(reply, "z"), "1");
    const std::string signedOrder = textOf(reply, "c");
    const auto at = signedOrder.rfind("&sign=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(signedOrder.find("total_amount=4.80"), std::string::npos);
    EXPECT_EQ(
        signedOrder.substr(at + 6),
        servers::PasswordHash::hmacHex(services_->database().orderSigningKey(), signedOrder.substr(0, at)));

    // The key stays with the database across restarts.
    const std::string key = services_->database().orderSigningKey();
    start();
    EXPECT_EQ(services_->database().orderSigningKey(), key);
}

TEST_F(SdkPaymentServiceTest, WeChatPageOrdersAnswerWithThePageAddress) {
    auto reply = payments().weChatPageOrder(request("Wxh5new/h5pay", orderFields("6")));
    EXPECT_EQ(textOf(reply, "code"), "1");
    EXPECT_EQ(textOf(reply, "data").rfind(server_.apiRoot() + "Wxh5/page?order=SDK", 0), 0u);
    EXPECT_EQ(textOf(payments().weChatPageOrder(request("Wxh5new/h5pay", orderFields("abc"))), "msg"),
              "金额不正确");
}

TEST(SdkAmounts, ReadAndWriteHundredths) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> hundredths;
    };
    const Case cases[] = {{"6", 600},
                          {"4.8", 480},
                          {"4.80", 480},
                          {"0.05", 5},
                          {"", std::nullopt},
                          {"-1", std::nullopt},
                          {"1.", std::nullopt},
                          {".5", std::nullopt},
                          {"1.234", std::nullopt},
                          {"1e3", std::nullopt},
                          {"99999999999999", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(servers::amounts::parse(c.text), c.hundredths) << c.text;
    EXPECT_EQ(servers::amounts::format(60000), "600");
    EXPECT_EQ(servers::amounts::format(480), "4.80");
    EXPECT_EQ(servers::amounts::format(5), "0.05");
}

} // namespace
