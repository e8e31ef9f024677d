// The payment requests on the scripted network: the two field layouts, which callback each answer
// of the server reaches, the coin refusal with "-9", the pay-ways walk, the two requests that do
// nothing, and the two log lines with their masking.

#include "sdk/api/PVPayAPI.h"

#include "sdk/core/ShareVale.h"
#include "tests/sdk/api/RequestFixture.h"

#include <functional>
#include <vector>

using platform::Array;
using platform::Dictionary;
using platform::Value;
using requesttest::Answer;
using requesttest::nameOf;
using requesttest::Seen;

namespace {

const ReplyText absent = std::nullopt;
const std::string id = requesttest::advertisingId;

class PVPayAPITest : public requesttest::RequestFixture {
protected:
    // The user names go into the shared ShareVale object after the fixture's own set-up, and
    // return in the expected fields as alice_1 under tr and alice under c, f, b or z, depending on
    // the request.
    void SetUp() override {
        RequestFixture::SetUp();
        ShareVale::sharedInstance()->setUserName(std::string("alice"));
        ShareVale::sharedInstance()->setSubUserName(std::string("alice_1"));
    }
};

// The values the payment centre hands over, as texts it formatted.
const std::string money = "6", realMoney = "4.80", order = "20240101-0001", discount = "0.8", role = "r-1",
                  server = "s-2", name = "月卡", desc = "30天", extend = "agg-77";

// Holds the layout shared by the WeChat, wallet and H5 orders, without z, which each case adds for
// its kind of payment. The literals differ from one another, so swapping two fields, such as p
// with "6" and b with "4.80", breaks the comparison.
Dictionary commonOrderFields() {
    return {{"p", money}, {"xx", discount}, {"b", realMoney}, {"c", "alice"},
            {"d", role},  {"e", server},    {"f", "778"},     {"x", order},
            {"y", desc},  {"j", "app-9"},   {"k", "chan-1"},  {"tr", "alice_1"},
            {"h", id},    {"l", name},      {"n", extend},    {"os", "ios"}};
}

// fields is a copy, and an entry of more replaces one with the same key. Adding z to the sixteen
// common fields gives seventeen.
Dictionary with(Dictionary fields, const Dictionary& more) {
    for (const auto& [k, v] : more)
        fields[k] = v;
    return fields;
}

// The requests are left unanswered, since what matters here is what was sent. Each check reads the
// last request, so it has to follow its own send before the next case runs.
TEST_F(PVPayAPITest, EachRequestSendsItsLayoutToItsPath) {
    struct Case {
        // Follows the API root in the expected address. The WeChat and wallet calls are also
        // handed this path as an argument, while the remaining calls take none.
        const char* path;
        std::function<void()> send;
        Dictionary fields;
    };
    // The meaning of z depends on the request: the kind of payment in the five payments, the user
    // name in the pay records, and app-9 in the other queries. The voucher payment sends its one
    // amount as b, with no p or xx, and a server given as nullopt still goes out as an empty h
    // instead of being dropped.
    const Case cases[] = {
        {"Wxh5new/h5pay",
         [] {
             PVPayAPI::doGFWxPayWithMoney(money, realMoney, order, discount, role, server, name, desc, extend,
                                          "Wxh5new/h5pay", nullptr, nullptr);
         },
         with(commonOrderFields(), {{"z", "wx"}})},
        {"Alipayapp/apppayios",
         [] {
             PVPayAPI::doAlipayAppPayWithMoney(money, realMoney, order, discount, role, server, name, desc,
                                               extend, "Alipayapp/apppayios", nullptr, nullptr);
         },
         with(commonOrderFields(), {{"z", "zfb"}})},
        {"Jzpayzk/pay",
         [] {
             // The fifth argument, "wap", comes back as z, so here the caller chooses the kind of
             // payment; in the other payments z is not among the arguments.
             PVPayAPI::doH5PayWithMoney(money, realMoney, order, discount, std::string("wap"), role, server,
                                        name, desc, extend, nullptr, nullptr);
         },
         with(commonOrderFields(), {{"z", "wap"}})},
        // The coin payment puts the same values under other letters and leaves the order number out.
        {"Ttbpay/ttbnew",
         [] {
             PVPayAPI::doPtbPayWithMoney(std::string("60"), std::string("48"), order, discount, role, server,
                                         name, desc, extend, nullptr, nullptr);
         },
         {{"z", "ptb"},
          {"b", "48"},
          {"p", "60"},
          {"xx", discount},
          {"c", id},
          {"d", "app-9"},
          {"e", "chan-1"},
          {"f", "alice"},
          {"x", role},
          {"h", server},
          {"j", "778"},
          {"k", name},
          {"tr", "alice_1"},
          {"l", desc},
          {"y", extend},
          {"os", "ios"}}},
        {"Ttbpay/djqpay",
         [] { PVPayAPI::doDjqPayWithMoney(money, role, std::nullopt, name, desc, extend, nullptr, nullptr); },
         {{"z", "djq"},
          {"b", money},
          {"c", id},
          {"d", "app-9"},
          {"e", "chan-1"},
          {"f", "alice"},
          {"x", role},
          {"h", ""},
          {"j", "778"},
          {"tr", "alice_1"},
          {"k", name},
          {"l", desc},
          {"y", extend},
          {"os", "ios"}}},
        {"Ttbpay/getTTB",
         [] { PVPayAPI::GetMyPtbMoneyWithsuccess(nullptr, nullptr); },
         {{"z", "app-9"}, {"b", "alice"}}},
        {"Ttbpay/getDJQ",
         [] { PVPayAPI::GetMyDiscountMoneyWithsuccess(nullptr, nullptr); },
         {{"z", "app-9"}, {"b", "alice"}, {"c", "778"}}},
        {"Service/getkefu",
         [] { PVPayAPI::GetServiceQQAndPhonesuccess(nullptr, nullptr); },
         {{"z", "app-9"}}},
        {"pay/payRecords",
         [] { PVPayAPI::payRecordsWithStatus(std::string("1"), std::string("2"), nullptr, nullptr); },
         {{"z", "alice"}, {"b", "app-9"}, {"c", "1"}, {"d", "2"}}},
        {"d", [] { PVPayAPI::getGameDetailInfosuccess(nullptr, nullptr); }, {{"z", "app-9"}, {"b", "778"}}},
        {"Paysec/getPayWayios",
         [] { PVPayAPI::GetPayWayssuccess(nullptr, nullptr); },
         {{"z", "app-9"}, {"b", "778"}, {"h", id}, {"os", "ios"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.send();
        EXPECT_EQ(lastUrl(), requesttest::apiRoot + c.path);
        // Comparing whole dictionaries also catches a field that was sent but not expected.
        EXPECT_EQ(lastFields(), Value(c.fields));
    }
}

// Runs each order request against each kind of answer, twelve runs in all, and expects exactly one
// callback per run.
TEST_F(PVPayAPITest, OrderOutcomes) {
    struct Row {
        Answer answer;
        int successes;
        ReplyText message;
    };
    // A refusal passes on the server's own text, an unreachable server gives a fixed one, and a
    // reply that cannot be decoded is a failure without a message. The rows serve all three
    // families, so their refused replies must carry the same text, 订单失败.
    const std::vector<Row> rows = {
        {Answer::Accepted, 1, absent},
        {Answer::Refused, 0, std::string("订单失败")},
        {Answer::Undecodable, 0, absent},
        {Answer::Unreachable, 0, std::string("无法链接服务器")},
    };
    struct Family {
        const char* name;
        std::function<void(Seen&, ReplyText&)> send;
        bool httpClient; // plain JSON replies instead of coded ones
        Value accepted;
        Value refused;
        const char* acceptedValue; // the record value the accepted reply gives
    };
    const Family families[] = {
        {"WeChat page",
         [](Seen& seen, ReplyText& got) {
             PVPayAPI::doGFWxPayWithMoney(
                 money, realMoney, order, discount, role, server, name, desc, extend, "Wxh5/h5pay",
                 [&](const std::shared_ptr<NotifyServer>& r) {
                     ++seen.successes;
                     got = r->url();
                     // Although the accepted reply holds both code and z, the record handed over
                     // carries neither a code nor a messge next to its url.
                     EXPECT_EQ(r->code(), absent);
                     EXPECT_EQ(r->messge(), absent);
                 },
                 [&](const ReplyText& m) { seen.failed(m); });
         },
         false, Dictionary{{"code", "1"}, {"data", "http://pay.test/page?t=1"}, {"z", "1"}},
         Dictionary{{"code", "0"}, {"msg", "订单失败"}}, "http://pay.test/page?t=1"},
        {"wallet app",
         [](Seen& seen, ReplyText& got) {
             PVPayAPI::doAlipayAppPayWithMoney(
                 money, realMoney, order, discount, role, server, name, desc, extend,
                 "Alipayappnew/apppayios",
                 [&](const std::shared_ptr<AlipayInfo>& r) {
                     ++seen.successes;
                     got = r->signStr();
                 },
                 [&](const ReplyText& m) { seen.failed(m); });
         },
         true, Dictionary{{"z", "1"}, {"c", "order=1&sign=abc"}}, Dictionary{{"z", "0"}, {"b", "订单失败"}},
         "order=1&sign=abc"},
        {"H5 page",
         [](Seen& seen, ReplyText& got) {
             PVPayAPI::doH5PayWithMoney(
                 money, realMoney, order, discount, std::string("wap"), role, server, name, desc, extend,
                 [&](const std::shared_ptr<NotifyServer>& r) {
                     ++seen.successes;
                     got = r->url();
                 },
                 [&](const ReplyText& m) { seen.failed(m); });
         },
         false, Dictionary{{"z", "1"}, {"c", "http://h5.test/"}}, Dictionary{{"z", "0"}, {"b", "订单失败"}},
         "http://h5.test/"},
    };
    for (const Family& family : families) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(family.name) + ", " + nameOf(row.answer));
            Seen seen;
            ReplyText got;
            family.send(seen, got);
            // The helper has to match the format the request expects: plain JSON for the wallet
            // order, coded text for the other two.
            if (family.httpClient)
                answerJson(row.answer, family.accepted, family.refused);
            else
                answerCoded(row.answer, family.accepted, family.refused);
            EXPECT_EQ(seen.successes, row.successes);
            // Deriving the failures rules out both a silent request and one that calls both
            // callbacks: an accepted answer needs 1 and 0, any other 0 and 1.
            EXPECT_EQ(seen.failures, 1 - row.successes);
            EXPECT_EQ(seen.message, row.message);
            if (row.successes) {
                EXPECT_EQ(got, family.acceptedValue);
            }
        }
    }
}

// Coins and vouchers go through the same seven replies, because both calls must treat them alike.
// Unlike the order requests, their failure callback takes a code as well as a message.
TEST_F(PVPayAPITest, CoinAndVoucherPaymentOutcomes) {
    struct Row {
        const char* what;
        Answer answer;
        Value reply;
        int successes;
        ReplyText message;
        ReplyText code;
    };
    // The text "-9" takes the message from b; the other refusals take it from c. The number -9
    // therefore yields 拒绝 and not 余额不足, although its code is still reported as the text "-9". An
    // unreachable server gives the code 501, and its message is spelled 连接 where the order
    // requests have 链接.
    const std::vector<Row> rows = {
        {"paid", Answer::Accepted, Dictionary{{"z", "1"}, {"b", "P-1"}, {"c", "支付成功"}}, 1, absent,
         absent},
        {"balance too low", Answer::Refused, Dictionary{{"z", "-9"}, {"b", "余额不足"}, {"c", "other"}}, 0,
         std::string("余额不足"), std::string("-9")},
        {"refused", Answer::Refused, Dictionary{{"z", "0"}, {"b", "other"}, {"c", "订单无效"}}, 0,
         std::string("订单无效"), std::string("0")},
        {"numeric -9 is not the text", Answer::Refused,
         Dictionary{{"z", -9}, {"b", "余额不足"}, {"c", "拒绝"}}, 0, std::string("拒绝"), std::string("-9")},
        {"no status", Answer::Refused, Dictionary{{"c", "拒绝"}}, 0, std::string("拒绝"), absent},
        {"undecodable", Answer::Undecodable, Value(), 0, absent, absent},
        {"unreachable", Answer::Unreachable, Value(), 0, std::string("无法连接服务器"), std::string("501")},
    };
    for (bool coins : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(coins ? "coins, " : "vouchers, ") + row.what);
            Seen seen;
            ReplyText paidMessage;
            // Generic so that it fits the records of both calls, which need nothing here but
            // mesage().
            auto onPaid = [&](const auto& record) {
                ++seen.successes;
                paidMessage = record->mesage();
            };
            auto onFailed = [&](const ReplyText& m, const ReplyText& c) { seen.failed(m, c); };
            if (coins)
                PVPayAPI::doPtbPayWithMoney(std::string("60"), std::string("48"), order, discount, role,
                                            server, name, desc, extend, onPaid, onFailed);
            else
                PVPayAPI::doDjqPayWithMoney(money, role, server, name, desc, extend, onPaid, onFailed);
            // The same reply fills both slots, because row.answer decides which one is delivered
            // and the row is written for it.
            answerCoded(row.answer, row.reply, row.reply);
            EXPECT_EQ(seen.successes, row.successes);
            EXPECT_EQ(seen.failures, 1 - row.successes);
            EXPECT_EQ(seen.message, row.message);
            EXPECT_EQ(seen.code, row.code);
            if (row.successes) {
                EXPECT_EQ(paidMessage, "支付成功");
            }
        }
    }
}

// Five queries under four answers give twenty runs. The two balances are judged by z with the text
// in c, the other three by code and msg. Each refusal holds its text under one key, so a query
// reading another key could not report 不行.
TEST_F(PVPayAPITest, RequestsNoScreenCallsReportTheirKeysOnRefusal) {
    struct Family {
        const char* name;
        std::function<void(Seen&)> send;
        const char* statusKey;
        const char* messageKey;
    };
    // The returned lambda refers to the caller's Seen and not to the parameter, so it stays valid
    // after counted returns, for as long as that Seen lives. const auto& lets it accept each
    // query's own record.
    auto counted = [](Seen& seen) { return [&seen](const auto&) { ++seen.successes; }; };
    auto failed = [](Seen& seen) { return [&seen](const ReplyText& m) { seen.failed(m); }; };
    const Family families[] = {
        {"coin balance", [&](Seen& s) { PVPayAPI::GetMyPtbMoneyWithsuccess(counted(s), failed(s)); }, "z",
         "c"},
        {"voucher balance", [&](Seen& s) { PVPayAPI::GetMyDiscountMoneyWithsuccess(counted(s), failed(s)); },
         "z", "c"},
        {"service contacts", [&](Seen& s) { PVPayAPI::GetServiceQQAndPhonesuccess(counted(s), failed(s)); },
         "code", "msg"},
        {"pay records",
         [&](Seen& s) {
             PVPayAPI::payRecordsWithStatus(std::string("0"), std::string("1"), counted(s), failed(s));
         },
         "code", "msg"},
        {"game detail", [&](Seen& s) { PVPayAPI::getGameDetailInfosuccess(counted(s), failed(s)); }, "code",
         "msg"},
    };
    for (const Family& family : families) {
        for (Answer answer : {Answer::Accepted, Answer::Refused, Answer::Undecodable, Answer::Unreachable}) {
            SCOPED_TRACE(std::string(family.name) + ", " + nameOf(answer));
            Seen seen;
            family.send(seen);
            // "1" is the accepted status and "2" a refused one, so refusal is not tied to "0".
            answerCoded(answer, Dictionary{{family.statusKey, "1"}, {"data", Array{}}},
                        Dictionary{{family.statusKey, "2"}, {family.messageKey, "不行"}});
            EXPECT_EQ(seen.calls(), 1);
            EXPECT_EQ(seen.successes, answer == Answer::Accepted ? 1 : 0);
            const ReplyText expected = answer == Answer::Refused       ? ReplyText("不行")
                                       : answer == Answer::Unreachable ? ReplyText("无法连接服务器")
                                                                       : absent;
            EXPECT_EQ(seen.message, expected);
        }
    }
}

// The walk looks for the first element whose z reads as the integer 2 and passes on its d. A list
// without such an element calls neither callback, so zero successes with zero failures is an
// expected outcome.
TEST_F(PVPayAPITest, PayWaysWalkStopsAtTheFirstWayOfKindTwo) {
    struct Case {
        const char* what;
        Answer answer;
        int failures;
        Value reply;
        // One entry for each expected success call. Three cases must be kept apart: an empty list
        // means no call, nullopt a call without a value because d was missing, and a null Value a
        // d that was present but null.
        std::vector<std::optional<Value>> successes;
    };
    // Builds an accepted reply around the list. The code is the text "1"; the refused case below
    // shows that the number 1 is not accepted.
    auto ways = [](Array data) { return Value(Dictionary{{"code", "1"}, {"data", std::move(data)}}); };
    // A leading integer in z is what counts: "12" is 12 and is passed over, the number 2 and " 2x"
    // both give 2, and "abc" does not match. Bare text such as "2" is skipped because it is not an
    // object.
    const Case cases[] = {
        {"1, 2, 2: the first 2",
         Answer::Accepted,
         0,
         ways({Dictionary{{"z", "1"}, {"d", "one"}}, Dictionary{{"z", "2"}, {"d", "first"}},
               Dictionary{{"z", "2"}, {"d", "second"}}}),
         {Value("first")}},
        {"numbers and leading digits count",
         Answer::Accepted,
         0,
         ways({Dictionary{{"z", "12"}, {"d", "no"}}, Dictionary{{"z", 2}, {"d", 77}}}),
         {Value(77)}},
        {"text with trailing words",
         Answer::Accepted,
         0,
         ways({Dictionary{{"z", " 2x"}, {"d", "yes"}}}),
         {Value("yes")}},
        {"an object is handed on as it is",
         Answer::Accepted,
         0,
         ways({Dictionary{{"z", "2"}, {"d", Dictionary{{"url", "http://pay.test/"}, {"n", 1}}}}}),
         {Value(Dictionary{{"url", "http://pay.test/"}, {"n", 1}})}},
        {"a list is handed on as it is",
         Answer::Accepted,
         0,
         ways({Dictionary{{"z", "2"}, {"d", Array{"a", 2}}}}),
         {Value(Array{"a", 2})}},
        {"null stays null", Answer::Accepted, 0, ways({Dictionary{{"z", "2"}, {"d", Value()}}}), {Value()}},
        {"a missing d is nothing", Answer::Accepted, 0, ways({Dictionary{{"z", "2"}}}), {std::nullopt}},
        {"no kind two", Answer::Accepted, 0, ways({Dictionary{{"z", "1"}}, Dictionary{{"z", "abc"}}}), {}},
        {"empty list", Answer::Accepted, 0, ways({}), {}},
        {"elements that are not objects are skipped",
         Answer::Accepted,
         0,
         ways({"2", Dictionary{{"z", "2"}, {"d", "obj"}}}),
         {Value("obj")}},
        {"data not a list",
         Answer::Accepted,
         0,
         Dictionary{{"code", "1"}, {"data", Dictionary{{"z", "2"}}}},
         {}},
        {"refused", Answer::Refused, 1, Dictionary{{"code", 1}, {"msg", "no"}}, {}},
        {"undecodable", Answer::Undecodable, 1, Value(), {}},
        {"unreachable", Answer::Unreachable, 1, Value(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::optional<Value>> got;
        Seen seen;
        PVPayAPI::GetPayWayssuccess([&](const std::optional<Value>& d) { got.push_back(d); },
                                    [&](const ReplyText& m) { seen.failed(m); });
        answerCoded(c.answer, c.reply, c.reply);
        // Comparing the vectors checks the number of calls as well as the values, so a walk that
        // went on past the first match would fail with two entries.
        EXPECT_EQ(got, c.successes);
        EXPECT_EQ(seen.failures, c.failures);
    }
}

TEST_F(PVPayAPITest, TheTwoEmptyRequestsSendNothingAndCallNothing) {
    int calls = 0;
    PVPayAPI::getGiffCodeForInfoid(
        std::string("9"), [&](const ReplyText&) { ++calls; }, [&](const ReplyText&) { ++calls; });
    PVPayAPI::GetGamePresentHtmlsuccess([&](const ReplyText&) { ++calls; },
                                        [&](const ReplyText&) { ++calls; });
    // Work that is already due runs before the checks, so a callback posted for later would be
    // counted too.
    platform::testkit::runDue();
    EXPECT_EQ(net_.count(), 0u);
    EXPECT_EQ(calls, 0);
}

// The log is gathered over four requests, so the two masking checks come last and cover the
// refused, undecodable, accepted and failed ones alike.
TEST_F(PVPayAPITest, LogLinesNameTheOutcomeButMaskSignedOrdersAndTokens) {
    // H5: every reply is logged, refusals included, with status and message in the clear.
    PVPayAPI::doH5PayWithMoney(money, realMoney, order, discount, std::string("wap"), role, server, name,
                               desc, extend, nullptr, nullptr);
    // The refused reply carries a token inside its c, which gives the masking check at the end
    // something to find.
    answerCoded(Answer::Refused, Value(),
                Dictionary{{"z", "0"}, {"b", "订单失败"}, {"c", "http://h5.test/?token=TOKEN-12345"}});
    EXPECT_TRUE(log_.contains("H5支付信息 = "));
    EXPECT_TRUE(log_.contains("订单失败"));
    PVPayAPI::doH5PayWithMoney(money, realMoney, order, discount, std::string("wap"), role, server, name,
                               desc, extend, nullptr, nullptr);
    answerCoded(Answer::Undecodable, Value(), Value());
    // Asks for the prefix together with (null), since the prefix alone is already in the log from
    // the refused reply.
    EXPECT_TRUE(log_.contains("H5支付信息 = (null)"));

    // The wallet-app order: the signed order string never reaches the log; a failure writes "error = ".
    PVPayAPI::doAlipayAppPayWithMoney(money, realMoney, order, discount, role, server, name, desc, extend,
                                      "Alipayapp/apppayios", nullptr, nullptr);
    answerJson(Answer::Accepted, Dictionary{{"z", "1"}, {"c", "out_trade_no=1&sign=SIGNED-ORDER-99"}},
               Value());
    ReplyText message;
    PVPayAPI::doAlipayAppPayWithMoney(money, realMoney, order, discount, role, server, name, desc, extend,
                                      "Alipayapp/apppayios", nullptr,
                                      [&](const ReplyText& m) { message = m; });
    // Fails the request with a timeout, then runs the session's delegate queue and after it the
    // due work, so that the message has arrived when it is checked.
    net_.fail(net_.last(), platform::urlLoading::timedOut);
    platform::net::Session::shared()->delegateQueue().drain();
    platform::testkit::runDue();
    EXPECT_EQ(message, "无法链接服务器");
    EXPECT_TRUE(log_.contains("error = Error Domain="));

    EXPECT_TRUE(log_.never("TOKEN-12345"));
    EXPECT_TRUE(log_.never("SIGNED-ORDER-99"));
}

} // namespace
