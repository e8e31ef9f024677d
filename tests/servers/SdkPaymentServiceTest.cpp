// The stand-in SDK server's payments: pay ways with balances, orders with signed order strings and
// page addresses, and coin and voucher payments that stop with "-9" when the balance runs out.

#include "servers/PasswordHash.h"
#include "servers/walletorder/WalletOrderSignature.h"
#include "tests/servers/SdkServicesFixture.h"

#include <algorithm>

using platform::Dictionary;
using platform::Value;

namespace {

// Calls the payment service directly with request dictionaries, without HTTP, and compares the
// replies with the balances and orders in the database. The fixture signs alice in with known
// balances, and the expected numbers in the tests are worked out from those. Stored amounts are
// whole hundredths, while requests and replies carry decimal text, so 10000 in the database reads
// "100" in a reply. Payments in one test draw on the same account, which makes the order of the
// calls matter.
class SdkPaymentServiceTest : public servicestest::SdkServicesFixture {
protected:
    void SetUp() override {
        // Both balances are set before the base SetUp and the sign-up, so that alice's account
        // begins with them.
        options_.startingCoins = 10000;   // 100 coins
        options_.startingVouchers = 1000; // 10 yuan
        SdkServicesFixture::SetUp();
        signUpAndIn("alice", "pw");
    }
    // Looked up on each call, so a test that calls start() again is not left with a reference
    // taken earlier.
    servers::SdkPaymentService& payments() { return services_->payments(); }

    // The amount is sent under both "b" and "p". The test of amount types overwrites "b" alone and
    // the outcome follows it, so "b" is the one that decides.
    static Dictionary coinFields(const std::string& amount) {
        return {{"z", "ptb"}, {"b", amount}, {"p", amount}, {"f", "alice"},
                {"j", "778"}, {"x", "r-1"},  {"k", "月卡"}};
    }
    // Here the account is under "c" and the product name under "l", unlike the coin fields with
    // "f" and "k". The value of "j" comes back as app_id in the wallet order string.
    static Dictionary orderFields(const std::string& amount) {
        return {{"c", "alice"}, {"b", amount}, {"p", amount}, {"f", "778"},
                {"j", "app-9"}, {"l", "月卡"}, {"x", "o-1"}};
    }
};

TEST_F(SdkPaymentServiceTest, PayWaysShowTheSignedInAccountsBalances) {
    // The account whose balances are shown is named by "zz".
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
    // A request that names no account gets the same "0" as one naming an account that is not
    // signed in.
    EXPECT_EQ(textOf(payments().payWays(request("Paysec/getPayWayios", {{"z", "app"}})), "ttb"), "0");
}

TEST_F(SdkPaymentServiceTest, CoinsPayUntilTheBalanceRunsOut) {
    struct Step {
        const char* amount;
        const char* status;
        const char* message; // under "c" for success, "b" for -9
        const char* balanceAfter;
    };
    // The steps share one balance, so their order counts: 100 less 60 leaves 40, 48 is more than
    // 40 and is refused, and 40 empties the account. The last three have unusable amounts and
    // answer "0" rather than "-9", so the caller can tell a bad amount from a lack of coins.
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
        // Reads the balance back after each step, which shows that a refused payment takes
        // nothing.
        EXPECT_EQ(textOf(payments().payWays(request("Paysec/getPayWayios", {{"zz", "alice"}})), "ttb"),
                  s.balanceAfter);
    }
}

TEST_F(SdkPaymentServiceTest, PaidOrdersAreRecorded) {
    auto reply = payments().coinPayment(request("Ttbpay/ttbnew", coinFields("12.5")));
    ASSERT_EQ(textOf(reply, "z"), "1");
    // A successful coin payment returns the new order's id under "b", the field that holds the
    // message when a payment is refused.
    auto order = services_->database().order(textOf(reply, "b"));
    ASSERT_TRUE(order);
    // 12.5 coins are stored as 1250 hundredths.
    EXPECT_EQ(order->amount, 1250);
    EXPECT_EQ(order->way, "ptb");
    EXPECT_EQ(order->status, "paid");
    EXPECT_EQ(order->productName, "月卡");
}

TEST_F(SdkPaymentServiceTest, VouchersPayInYuanFromTheirOwnBalance) {
    // The same 6.00 is sent twice: the first leaves 4 of the 10 yuan, so the second is refused.
    // The 4 must remain, and the coins must stay at 100, since vouchers do not fall back on them.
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
    // The text is read from "c" here, while the table of coin payments above reads its refusals
    // from "b".
    EXPECT_EQ(textOf(coins, "c"), "请先登录");
    EXPECT_EQ(textOf(payments().walletAppOrder(request("Alipayapp/apppayios", orderFields("6"))), "b"),
              "请先登录");
    EXPECT_EQ(textOf(payments().weChatPageOrder(request("Wxh5/h5pay", orderFields("6"))), "msg"), "请先登录");
    // The refused payment must leave the stored balance as it was at sign-up.
    EXPECT_EQ(services_->database().account("alice")->coins, 10000);
}

TEST_F(SdkPaymentServiceTest, WalletAppOrdersCarryAStringSignedWithTheSettingsKey) {
    auto reply = payments().walletAppOrder(request("Alipayappnew/apppayios", orderFields("4.80")));
    ASSERT_EQ(textOf(reply, "z"), "1");
    const std::string signedOrder = textOf(reply, "c");
    // Searches from the end because the sign is the last field; what stands before it is exactly
    // the text that was signed.
    const auto at = signedOrder.rfind("&sign=");
    ASSERT_NE(at, std::string::npos);
    // A find result of 0 means the string starts with this text, so the field order is checked
    // along with the values.
    EXPECT_EQ(signedOrder.substr(0, at).find("app_id=app-9&out_trade_no=SDK"), 0u);
    EXPECT_NE(signedOrder.find("&total_amount=4.80&subject=%E6%9C%88%E5%8D%A1&sign="), std::string::npos);
    // The HMAC runs over the string as sent, with the subject still percent-escaped. Signing the
    // decoded text would give a different value and verification would fail. The 6 skips "&sign=".
    EXPECT_EQ(signedOrder.substr(at + 6),
              servers::PasswordHash::hmacHex(walletKey, signedOrder.substr(0, at)));

    // What the wallet app checks: the key, and every byte of the string.
    EXPECT_TRUE(servers::WalletOrderSignature::verify(signedOrder, walletKey));
    EXPECT_FALSE(servers::WalletOrderSignature::verify(signedOrder, "another-key"));
    std::string forged = signedOrder;
    // Swaps the amount for one of the same length and leaves the old sign in place, so only the
    // signature check can notice.
    forged.replace(forged.find("4.80"), 4, "0.01");
    EXPECT_FALSE(servers::WalletOrderSignature::verify(forged, walletKey));
    EXPECT_FALSE(servers::WalletOrderSignature::verify(signedOrder.substr(0, at), walletKey));
    // Extra characters after a correct sign must spoil it; a check that compared only the
    // beginning would let this through.
    EXPECT_FALSE(servers::WalletOrderSignature::verify(signedOrder + std::string(5000, '0'), walletKey));
    // Reading the fields undoes the escaping, so the subject comes back as the original
    // characters.
    auto fields = servers::WalletOrderSignature::fields(signedOrder);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->text("total_amount"), "4.80");
    EXPECT_EQ(fields->text("subject"), "月卡");

    // Without a key no order string is made.
    options_.walletOrderSignKey.clear();
    // Starts again so that the emptied key takes effect, then signs up a new user for the order.
    start();
    signUpAndIn("bob", "pw");
    auto refused = payments().walletAppOrder(request("Alipayapp/apppayios", {{"c", "bob"}, {"b", "6"}}));
    EXPECT_EQ(textOf(refused, "z"), "0");
    // The reply only says "0"; the log has to name the setting that is missing.
    EXPECT_TRUE(std::any_of(logLines_.begin(), logLines_.end(), [](const std::string& l) {
        return l.find("WalletOrderSignKey is missing") != std::string::npos;
    }));
}

TEST_F(SdkPaymentServiceTest, AmountsAreDecimalTextsOrNumbersOnly) {
    struct Case {
        Value amount;
        bool paid;
    };
    // A boolean must not pass as 1 or 0, and exponent text is refused although it could be read as
    // a number. Real numbers and decimal text are both accepted.
    const Case cases[] = {{Value(true), false},
                          {Value(false), false},
                          {Value(platform::Array{}), false},
                          {Value(Dictionary{}), false},
                          {Value(nullptr), false},
                          {Value("1e3"), false},
                          {Value(std::int64_t(2)), true},
                          {Value(1.5), true},
                          {Value("0.50"), true},
                          {Value(-1.0), false}};
    // Kept in step with the account: the accepted 2, 1.5 and 0.50 take 200, 150 and 50 hundredths,
    // so it goes from 10000 to 9800, 9650 and 9600.
    std::int64_t balance = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::textForm(c.amount));
        Dictionary fields = coinFields("");
        fields["b"] = c.amount;
        auto reply = payments().coinPayment(request("Ttbpay/ttbnew", fields));
        EXPECT_EQ(textOf(reply, "z"), c.paid ? "1" : "0");
        if (c.paid)
            balance -= *servers::amounts::parse(platform::textForm(c.amount));
        // Checked after refused amounts too, where the balance must not move.
        EXPECT_EQ(services_->database().account("alice")->coins, balance);
        Dictionary order = orderFields("");
        order["b"] = c.amount;
        // The wallet order must judge the amount the same way. It takes no coins, otherwise the
        // balance check in the following round would fail.
        EXPECT_EQ(textOf(payments().walletAppOrder(request("Alipayapp/apppayios", order)), "z"),
                  c.paid ? "1" : "0");
    }
}

TEST_F(SdkPaymentServiceTest, WeChatPageOrdersAnswerWithThePageAddress) {
    auto reply = payments().weChatPageOrder(request("Wxh5new/h5pay", orderFields("6")));
    EXPECT_EQ(textOf(reply, "code"), "1");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(textOf(reply, "data").rfind(server_.apiRoot() + "Wxh5/page?order=SDK", 0), 0u);
    EXPECT_EQ(textOf(payments().weChatPageOrder(request("Wxh5new/h5pay", orderFields("abc"))), "msg"),
              "金额不正确");
}

TEST(SdkAmounts, ReadAndWriteHundredths) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> hundredths;
    };
    // One decimal digit counts as tenths, so "4.8" and "4.80" are both 480. A point needs digits
    // on both sides, and a third decimal is refused rather than rounded. The last value would
    // still fit in 64 bits as hundredths, so its refusal shows a limit below the range of the
    // type.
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
    // Whole amounts are written without decimals and others with two digits, so "6.00" does not
    // come back in the form it was read.
    EXPECT_EQ(servers::amounts::format(60000), "600");
    EXPECT_EQ(servers::amounts::format(480), "4.80");
    // Amounts under one unit keep the leading zero and a padded second digit.
    EXPECT_EQ(servers::amounts::format(5), "0.05");
}

} // namespace

TEST_F(SdkPaymentServiceTest, PayWaysAndDiscountPerAccount) {
    // Joins the codes in the order the reply lists them, so the comparisons below check order as
    // well as content.
    auto codesOf = [](const servers::SdkReply& reply) {
        std::string codes;
        for (const Value& way : reply.value().find("data")->asArray())
            codes += platform::textForm(*way.find("z")) + ";";
        return codes;
    };
    const Dictionary centre{{"zz", "alice"}, {"z", "app"}, {"b", "778"}, {"bb", "chan"}, {"os", "ios"}};
    EXPECT_EQ(codesOf(payments().payWays(request("Paysec/getPayWayios", centre))), "1;4;5;6;7;8;");
    // The space after the first comma is deliberate: the codes come back without it, and in the
    // order given here rather than sorted.
    services_->database().setPayWays("alice", "7, 1,4", "0.8");
    auto mine = payments().payWays(request("Paysec/getPayWayios", centre));
    EXPECT_EQ(codesOf(mine), "7;1;4;");
    EXPECT_EQ(textOf(mine, "discount"), "0.8");

    // The second builder names no account: the server's ways, with the kind-2 element it reads.
    auto second =
        payments().payWays(request("Paysec/getPayWayios", {{"z", "app"}, {"b", "778"}, {"os", "ios"}}));
    // Alice's own ways do not apply, since the request does not name her, and the extra element
    // stands after the server's ways.
    EXPECT_EQ(codesOf(second), "1;4;5;6;7;8;2;");
    EXPECT_EQ(second.value().find("data")->asArray().back().find("d")->asText(), "1");
}

TEST_F(SdkPaymentServiceTest, EveryOtherPaymentPathAnswersInItsRequestsShape) {
    // Paid first so that the later checks have a balance of 90 and an older, paid record to find.
    payments().coinPayment(request("Ttbpay/ttbnew", coinFields("10")));
    auto h5 = payments().h5PageOrder(request("Jzpayzk/pay", orderFields("6")));
    EXPECT_EQ(textOf(h5, "z"), "1");
    // The H5 order leads to the same page address as the WeChat order, but returns it under "c".
    EXPECT_EQ(textOf(h5, "c").rfind(server_.apiRoot() + "Wxh5/page?order=SDK", 0), 0u);

    auto coins = payments().coinBalance(request("Ttbpay/getTTB", {{"z", "app"}, {"b", "alice"}}));
    EXPECT_EQ(textOf(coins, "z"), "1");
    EXPECT_EQ(textOf(coins, "b"), "90");
    auto vouchers =
        payments().voucherBalance(request("Ttbpay/getDJQ", {{"z", "app"}, {"b", "alice"}, {"c", "778"}}));
    // The coin payment must not have touched the vouchers.
    EXPECT_EQ(textOf(vouchers, "b"), "10");
    EXPECT_EQ(textOf(payments().coinBalance(request("Ttbpay/getTTB", {{"b", "mallory"}})), "z"), "0");

    auto contacts = payments().serviceContacts(request("Service/getkefu", {{"z", "app"}}));
    EXPECT_EQ(textOf(contacts, "code"), "1");
    EXPECT_EQ(valueOf(contacts).find("data")->find("b")->asText(), options_.serviceQQ);

    // An empty "c" asks for orders of any status, and "d" is the page number.
    auto records = payments().payRecords(
        request("pay/payRecords", {{"z", "alice"}, {"b", "app"}, {"c", ""}, {"d", "1"}}));
    ASSERT_EQ(textOf(records, "code"), "1");
    const auto& list = valueOf(records).find("data")->asArray();
    ASSERT_EQ(list.size(), 2u) << "the coin payment and the H5 order";
    EXPECT_EQ(list[0].find("paytype")->asText(), "h5") << "newest first";
    EXPECT_EQ(list[1].find("b")->asText(), "10");
    auto paidOnly =
        payments().payRecords(request("pay/payRecords", {{"z", "alice"}, {"c", "1"}, {"d", "1"}}));
    // With "c" set to "1" only the coin payment remains, because the H5 order was created but not
    // paid.
    EXPECT_EQ(valueOf(paidOnly).find("data")->asArray().size(), 1u);
    auto secondPage = payments().payRecords(request("pay/payRecords", {{"z", "alice"}, {"d", "2"}}));
    // A page past the end is still a list, just an empty one.
    EXPECT_TRUE(valueOf(secondPage).find("data")->asArray().empty());

    auto detail = payments().gameDetail(request("d", {{"z", "app"}, {"b", "778"}}));
    EXPECT_EQ(textOf(detail, "code"), "1");
    EXPECT_TRUE(valueOf(detail).find("data")->isObject());
}
