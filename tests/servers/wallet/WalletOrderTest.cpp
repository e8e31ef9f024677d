// The wallet stand-in's reading of what it is asked: the signed order string and the request URL.

#include "servers/wallet/WalletOrder.h"
#include "servers/wallet/WalletPayment.h"

#include "platform/foundation/Text.h"
#include "servers/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

using namespace servers;

// Builds signed order strings and walletapp URLs, then checks that good ones are read field by
// field and broken ones are refused with a fitting reason. An order is a list of form-encoded
// fields followed by an HMAC over exactly that text. The whole string is then encoded once more to
// become the order parameter of a payment URL. WalletPayment::fromUrl takes that outer layer apart
// without a key, so checking the sign is left to WalletOrder::read.
constexpr const char* key = "wallet-test-key";

// Signed the way the stand-in SDK server signs its wallet-app orders.
std::string signedByServer(const std::string& body, const std::string& signingKey = key) {
    // The sign covers the text as encoded, so the same fields in another order or encoding would
    // get a different sign.
    return body + "&sign=" + PasswordHash::hmacHex(signingKey, body);
}

const std::string body = "app_id=1001&out_trade_no=PV202612190001&total_amount=6.00&subject=" +
                         platform::text::formEncode("60钻石 礼包");

TEST(WalletOrderTest, AServerSignedOrderIsReadWithItsAmountAndSubject) {
    std::string reason;
    auto order = WalletOrder::read(signedByServer(body), key, &reason);
    ASSERT_TRUE(order) << reason;
    EXPECT_EQ(order->appId, "1001");
    EXPECT_EQ(order->tradeNumber, "PV202612190001");
    EXPECT_EQ(order->amount, "6.00");
    EXPECT_EQ(order->subject, "60钻石 礼包");
    // Signing the parsed fields again has to give the same bytes, which pins both the field order
    // and the encoding of the subject.
    EXPECT_EQ(order->signedString(key), signedByServer(body)) << "the stand-in writes the server's format";
}

TEST(WalletOrderTest, ForgedOrMalformedOrdersAreRefusedWithTheirReason) {
    const std::string good = signedByServer(body);
    std::string tampered = good;
    // The new amount has the same length and the old sign is kept, so only the comparison of signs
    // can catch the change.
    tampered.replace(tampered.find("6.00"), 4, "0.01");
    std::string upper = good;
    // The 6 skips "&sign=" itself. Upper case spells the same digest, yet it is refused: only
    // lower-case digits count.
    for (auto i = upper.find("&sign=") + 6; i < upper.size(); ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    // Rows about a bad field are signed with the right key, so that the field check is reached
    // instead of failing on the sign. The row of maxLength letters grows by 70 characters when
    // signed, 6 for "&sign=" and 64 for the digest, and so exceeds the limit.
    const struct {
        std::string order;
        std::string key;
        const char* reason;
    } refused[] = {
        {tampered, key, "does not match"},
        {signedByServer(body, "another-key"), key, "does not match"},
        {good, "", "no signing key"},
        {body, key, "no sign"},
        {body + "&sign=abc", key, "64 hexadecimal"},
        {upper, key, "64 hexadecimal"},
        {"", key, "empty"},
        {signedByServer(std::string(WalletOrder::maxLength, 'a')), key, "longer than"},
        {signedByServer("app_id=1&out_trade_no=2&total_amount=6"), key, "no subject"},
        {signedByServer(body + "&subject=again"), key, "twice"},
        {signedByServer(body + "&notify_url=x"), key, "unknown field"},
        {signedByServer("app_id=1&out_trade_no=2&total_amount=1e3&subject=s"), key, "not a sum of money"},
        {signedByServer("app_id=1&out_trade_no=2&total_amount=6.001&subject=s"), key, "not a sum of money"},
        {signedByServer("app_id=1&out_trade_no=&total_amount=6&subject=s"), key, "order number is empty"},
        {signedByServer("app_id=1&out_trade_no=2&total_amount=6&subject=%FF%FE"), key, "UTF-8"},
        {signedByServer("app_id=1&out_trade_no=2&total_amount=6&subject=a%0Ab"), key, "one line"},
        {signedByServer("app_id=1&out_trade_no=2&total_amount=6&subject=" + std::string(300, 'x')), key,
         "subject is longer"},
    };
    for (const auto& r : refused) {
        std::string reason;
        EXPECT_FALSE(WalletOrder::read(r.order, r.key, &reason)) << r.reason;
        EXPECT_NE(reason.find(r.reason), std::string::npos) << reason;
        // This is the valid sign for body: the one the tampered order still carries, and the one
        // the order signed with another key should have had. A message that quoted it would reveal
        // a working signature.
        EXPECT_EQ(reason.find(PasswordHash::hmacHex(key, body)), std::string::npos)
            << "the sign is never named";
    }
}

TEST(WalletPaymentTest, TheRequestNamesTheOrderAndAPlainReturnScheme) {
    const std::string order = signedByServer(body);
    // The order has its own "&" and "=" characters, so without this encoding its fields would be
    // read as parameters of the URL.
    auto payment = WalletPayment::fromUrl("walletapp://pay?order=" + platform::text::formEncode(order) +
                                          "&returnScheme=PorvelAliPayScheme778");
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->orderString, order);
    EXPECT_EQ(payment->returnScheme, "PorvelAliPayScheme778");
    EXPECT_EQ(WalletAnswer::cancelled().returnUrl(payment->returnScheme),
              "PorvelAliPayScheme778://safepay/?resultStatus=6001&memo=" +
                  platform::text::formEncode("用户中途取消"));

    // The scheme with a semicolon and spaces is encoded, so it gets through URL parsing and is
    // judged by its decoded text. The last row's order is 71680 characters long.
    const struct {
        std::string url;
        const char* reason;
    } refused[] = {
        {"https://pay?order=a&returnScheme=b", "not a walletapp"},
        {"walletapp://refund?order=a&returnScheme=b", "not a payment"},
        {"walletapp://pay?returnScheme=b", "no order"},
        {"walletapp://pay?order=a", "no usable return scheme"},
        {"walletapp://pay?order=a&returnScheme=" + platform::text::formEncode("x;rm -rf ~"),
         "no usable return"},
        {"walletapp://pay?order=a&returnScheme=-x", "no usable return"},
        {"walletapp://pay?order=a&order=b&returnScheme=c", "twice"},
        {"walletapp://pay?order=" + std::string(std::size_t{70} * 1024, 'a') + "&returnScheme=c", "too long"},
    };
    for (const auto& r : refused) {
        std::string reason;
        EXPECT_FALSE(WalletPayment::fromUrl(r.url, &reason)) << r.reason;
        EXPECT_NE(reason.find(r.reason), std::string::npos) << reason;
    }
    for (const char* status : {"9000", "6001", "4000"})
        EXPECT_EQ(WalletAnswer::forStatus(status)->status, status);
    // An unknown status gives no answer at all instead of falling back to one of the three known
    // ones.
    EXPECT_FALSE(WalletAnswer::forStatus("8000"));
}

} // namespace
