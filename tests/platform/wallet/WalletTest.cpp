// The wallet stand-in: the URL format both ways, the desktop service's hand-over and the fake.

#include "platform/foundation/ProcessScope.h"
#include "platform/testkit/LogCapture.h"
#include "platform/ui/Application.h"
#include "platform/wallet/ScriptedWalletService.h"
#include "platform/wallet/WalletUrls.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class WalletTest : public ::testing::Test {
protected:
    // Process-wide state, such as an installed fake, would otherwise carry over into the next
    // test.
    void TearDown() override { ProcessScope::reset(); }
};

TEST_F(WalletTest, ReturningUrlsGiveTheirResult) {
    struct Case {
        const char* url;
        // An empty optional means the URL is no wallet result at all, while an empty dictionary
        // means a result URL that carries no known field.
        std::optional<Dictionary> result;
    };
    // In the second case the query is split before decoding: + becomes a space and %26 an & inside
    // the memo, so the x does not start a field of its own. The third shows that an unknown key is
    // dropped and an absent status is not filled in.
    const Case cases[] = {
        {"PorvelAliPayScheme778://safepay/?resultStatus=9000&memo=",
         Dictionary{{"resultStatus", "9000"}, {"memo", ""}}},
        {"PorvelAliPayScheme778://safepay/?resultStatus=6001&memo=%E7%94%A8%E6%88%B7+%E5%8F%96%E6%B6%88%26x",
         Dictionary{{"resultStatus", "6001"}, {"memo", "用户 取消&x"}}},
        {"PorvelAliPayScheme778://safepay/?memo=none&other=1", Dictionary{{"memo", "none"}}},
        {"PorvelAliPayScheme778://safepay/", Dictionary{}},
        {"PorvelAliPayScheme778://elsewhere/?resultStatus=9000", std::nullopt},
        {"not a url", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(walletUrls::readResult(c.url), c.result) << c.url;
}

TEST_F(WalletTest, ResultUrlsRoundTrip) {
    // The memo holds spaces and the characters =, & and ?, which could break up the query if they
    // were not escaped.
    Dictionary result{{"resultStatus", "4000"}, {"memo", "订单 = 失败 & 重试?"}};
    auto url = walletUrls::resultUrl("PorvelAliPayScheme778", result);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(url.rfind("PorvelAliPayScheme778://safepay/?", 0), 0u) << url;
    EXPECT_EQ(walletUrls::readResult(url), result);
}

TEST_F(WalletTest, TheDesktopServiceOpensTheWalletAppOrReportsItMissing) {
    auto wallet = WalletService::shared();
    std::vector<Dictionary> started;
    testkit::LogCapture log;
    // No wallet scheme is declared yet, so the callback runs before payOrder returns and no URL is
    // opened.
    wallet->payOrder("a=1&sign=secret-sign", "PorvelAliPayScheme778",
                     [&](const Dictionary& r) { started.push_back(r); });
    EXPECT_TRUE(Application::shared()->openedURLs().empty());
    ASSERT_EQ(started.size(), 1u) << "no wallet app: the payment ends inside the SDK";
    EXPECT_EQ(started[0].at("resultStatus"), Value("4000"));
    EXPECT_TRUE(log.contains("application: no application opens walletapp: URLs"));
    EXPECT_TRUE(log.never("secret-sign")) << "the signed order is never logged";

    Application::shared()->declareOpenableScheme("walletapp");
    // The order is escaped whole, = to %3D, & to %26 and the space to +, so it travels as one
    // parameter and its own & cannot end it.
    wallet->payOrder("a=1&sign=x y", "PorvelAliPayScheme778",
                     [&](const Dictionary& r) { started.push_back(r); });
    EXPECT_EQ(Application::shared()->openedURLs(),
              (std::vector<std::string>{
                  "walletapp://pay?order=a%3D1%26sign%3Dx+y&returnScheme=PorvelAliPayScheme778"}));
    // The second callback has not run: with the wallet app opened, the result is taken from the
    // returning URL by processOrderWithPaymentResult.
    EXPECT_EQ(started.size(), 1u);

    std::optional<Dictionary> standby;
    EXPECT_TRUE(
        wallet->processOrderWithPaymentResult("PorvelAliPayScheme778://safepay/?resultStatus=9000&memo=ok",
                                              [&](const Dictionary& r) { standby = r; }));
    EXPECT_EQ(standby, (Dictionary{{"resultStatus", "9000"}, {"memo", "ok"}}));
    EXPECT_FALSE(
        wallet->processOrderWithPaymentResult("PorvelAliPayScheme778://other/", [](const Dictionary&) {}));
}

TEST_F(WalletTest, TheFakeRecordsStartsAndAnswersAsTheTestChooses) {
    auto fake = ScriptedWalletService::install();
    EXPECT_EQ(WalletService::shared(), fake);
    // Nothing has been started, so there is no payment to finish and the fake answers false.
    EXPECT_FALSE(fake->finishInsideSdk({}));

    std::vector<Dictionary> started;
    fake->payOrder("signed", "PorvelAliPayScheme778", [&](const Dictionary& r) { started.push_back(r); });
    ASSERT_EQ(fake->starts().size(), 1u);
    EXPECT_EQ(fake->starts()[0].order, "signed");
    EXPECT_EQ(fake->starts()[0].returnScheme, "PorvelAliPayScheme778");
    EXPECT_TRUE(fake->finishInsideSdk({{"resultStatus", "6001"}}));
    EXPECT_EQ(started.size(), 1u);

    // The chosen result wins over the URL: the link below says 9000, yet the callback receives
    // 6001.
    fake->setReturnResult({{"resultStatus", "6001"}, {"memo", "cancelled"}});
    std::optional<Dictionary> standby;
    EXPECT_TRUE(fake->processOrderWithPaymentResult("PorvelAliPayScheme778://safepay/?resultStatus=9000",
                                                    [&](const Dictionary& r) { standby = r; }));
    EXPECT_EQ(standby, (Dictionary{{"resultStatus", "6001"}, {"memo", "cancelled"}}));
    EXPECT_EQ(fake->processedUrls().size(), 1u);

    ProcessScope::reset();
    EXPECT_NE(WalletService::shared(), fake) << "a new process starts with the desktop service";
}

} // namespace
