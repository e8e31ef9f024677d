// The wallet-app bridge: starting a payment with the signed order and the return scheme, and the
// three outcomes of the result dictionary, whether it comes back through the return URL or from
// the provider's start callback.

#include "sdk/payment/PVPayPlug.h"

#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/wallet/ScriptedWalletService.h"
#include "platform/wallet/WalletUrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one completion call delivered. The starting pay way of 99 is passed by no test here, so a 0
// found in a check must have come from the callback and not from an untouched field.
struct Heard {
    std::uint64_t payWay = 99;
    std::string message;
    std::optional<platform::Error> error;
};

// The payment is started and the result is set through the plug's shared instance, so what pay()
// leaves in it is what a later returnWith() completes. The callback writes into heard_, which
// belongs to the running test.
class PVPayPlugTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        // The game id has to be in place before a payment starts, because it becomes the tail of
        // the return scheme: 778 gives PorvelAliPayScheme778.
        env_->writeBundlePlist("PV.plist", platform::Dictionary{{"PORVEL_GAMEID", "778"}});
        wallet_ = platform::ScriptedWalletService::install();
        log_ = std::make_unique<platform::testkit::LogCapture>();
    }
    void TearDown() override {
        // The base class is torn down while the log capture and the environment still exist; those
        // two then go in the reverse of the order in which SetUp made them.
        ClockTest::TearDown();
        log_.reset();
        env_.reset();
    }

    // The signed order and the pay way are set before doPay, which takes only the callback. Way 0
    // starts the wallet app; the test with way 1 shows that another value starts nothing. The
    // callback captures this fixture, so it must not run after the test has ended.
    std::shared_ptr<PVPayPlug> pay(std::uint64_t payWay = 0) {
        auto plug = PVPayPlug::sharedInstance();
        auto info = std::make_shared<AlipayInfo>();
        info->setSignStr("biz=order-9&sign=SIGNED123");
        plug->setAlipayInfo(info);
        plug->setPayWay(payWay);
        plug->doPay([this](std::uint64_t way, const std::string& message,
                           const std::optional<platform::Error>& error) {
            heard_.push_back({way, message, error});
        });
        return plug;
    }
    // What the SDK facade does with a returning URL of the return scheme.
    void returnWith(const platform::Dictionary& result) {
        // The result goes through a real URL and back instead of being set directly, so memos in
        // Chinese, empty memos and absent keys have to survive the encoding.
        const std::string url = platform::walletUrls::resultUrl(PVPayPlug::returnScheme(), result);
        // A failed assertion leaves only this helper and the calling test goes on, which is why
        // callers still check what was heard or stored.
        ASSERT_TRUE(wallet_->processOrderWithPaymentResult(
            url, [](const platform::Dictionary& r) { PVPayPlug::sharedInstance()->setAlipayResultDic(r); }));
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    std::shared_ptr<platform::ScriptedWalletService> wallet_;
    std::unique_ptr<platform::testkit::LogCapture> log_;
    std::vector<Heard> heard_;
};

TEST_F(PVPayPlugTest, APaymentStartsWithTheSignedOrderAndTheGamesReturnScheme) {
    pay();
    ASSERT_EQ(wallet_->starts().size(), 1U);
    EXPECT_EQ(wallet_->starts()[0].order, "biz=order-9&sign=SIGNED123");
    EXPECT_EQ(wallet_->starts()[0].returnScheme, "PorvelAliPayScheme778");
    // Starting is not an outcome: nothing is reported until a result dictionary arrives.
    EXPECT_TRUE(heard_.empty());
}

struct StatusCase {
    const char* name;
    platform::Dictionary result;
    std::string message;
    std::optional<platform::Error> error;
};

TEST_F(PVPayPlugTest, TheProvidersStatusBecomesOneOfThreeOutcomes) {
    using platform::Error;
    // 9000 is success, 6001 is the player's cancel and anything else is a failure. The error code
    // is the number the status begins with, so 6002x gives 6002 and a missing status gives 0. An
    // empty memo still makes an ErrorInfo entry, while an absent memo makes none.
    const StatusCase cases[] = {
        {"paid", {{"resultStatus", "9000"}, {"memo", "处理成功"}}, "充值成功", std::nullopt},
        {"cancelled",
         {{"resultStatus", "6001"}, {"memo", "用户中途取消"}},
         "取消充值",
         Error("支付失败,用户取消支付", 6001, {{"ErrorInfo", "用户中途取消"}})},
        {"failed",
         {{"resultStatus", "4000"}, {"memo", "订单支付失败"}},
         "充值失败",
         Error("支付失败", 4000, {{"ErrorInfo", "订单支付失败"}})},
        {"no status", {{"memo", "未知"}}, "充值失败", Error("支付失败", 0, {{"ErrorInfo", "未知"}})},
        {"status with trailing text",
         {{"resultStatus", "6002x"}, {"memo", ""}},
         "充值失败",
         Error("支付失败", 6002, {{"ErrorInfo", ""}})},
        // Without a memo the user info has no entry at all.
        {"cancelled without a memo",
         {{"resultStatus", "6001"}},
         "取消充值",
         Error("支付失败,用户取消支付", 6001)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the previous case reported has to go before the
        // count of one below can mean anything.
        heard_.clear();
        pay();
        returnWith(c.result);
        ASSERT_EQ(heard_.size(), 1U);
        EXPECT_EQ(heard_[0].payWay, 0U);
        EXPECT_EQ(heard_[0].message, c.message);
        EXPECT_EQ(heard_[0].error, c.error);
        // The dictionary is kept as received: for the trailing-text case it still holds 6002x
        // although the error carries 6002.
        EXPECT_EQ(PVPayPlug::sharedInstance()->alipayResultDic(), c.result);
    }
}

TEST_F(PVPayPlugTest, AResultFromTheStartCallbackIsLoggedMaskedAndReportedLikeAReturnedOne) {
    pay();
    // The provider ends the payment through the callback given at the start, so no return URL is
    // involved, yet the outcome has to match that of a returned 6001.
    ASSERT_TRUE(wallet_->finishInsideSdk(
        {{"resultStatus", "6001"}, {"memo", "取消"}, {"result", "biz=order-9&sign=RETURNEDSIGN"}}));
    ASSERT_EQ(heard_.size(), 1U);
    EXPECT_EQ(heard_[0].message, "取消充值");
    EXPECT_EQ(heard_[0].error->code(), 6001);
    EXPECT_TRUE(log_->contains("回调 = "));
    EXPECT_TRUE(log_->contains("6001"));
    EXPECT_TRUE(log_->contains("取消"));
    // The status and the memo may appear in the log, but the signature inside the result field
    // must not.
    EXPECT_TRUE(log_->never("RETURNEDSIGN"));
}

TEST_F(PVPayPlugTest, AnotherWayStartsNothingAndKeepsTheCallback) {
    const auto plug = pay(1);
    EXPECT_TRUE(wallet_->starts().empty());
    EXPECT_TRUE(heard_.empty());
    // Because no payment ran, the completion has not been used up and is still held by the plug.
    EXPECT_TRUE(plug->block());
}

TEST_F(PVPayPlugTest, AReturnWithoutAPaymentIsKeptAndReportsNothing) {
    // No pay() comes first, as when the app is opened by a return URL with no payment under way.
    // The plug must accept the dictionary without a completion to call.
    returnWith({{"resultStatus", "9000"}});
    EXPECT_EQ(PVPayPlug::sharedInstance()->alipayResultDic(),
              (platform::Dictionary{{"resultStatus", "9000"}}));
    EXPECT_TRUE(heard_.empty());
}

} // namespace
