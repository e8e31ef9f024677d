// The five aggregation requests: their fields, the role and order signs over the random text, the
// check tables of role reports, orders and the may-enter query, and the calls they end in.

#include "adapter/AggregationAPI.h"
#include "adapter/AggregationSign.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Scheduler.h"
#include "platform/net/Session.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/net/NetworkScript.h"
#include "tests/stage/SentRequests.h"

#include <gtest/gtest.h>

#include <map>

using platform::Dictionary;
using platform::Value;
using stage::formFields;

namespace {

// This value reaches the signs only through the settings written in SetUp. The digest literals
// below hold for this key alone, so changing it means computing each expected sign again.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// Each test gets a controlled clock and a temporary app environment whose settings supply the
// server address, the key and the platform id. Most tests build a request object from role() or
// order() and ask it for its first failure or its fields. The last one hands such objects to the
// API and follows them through the scripted network to the handlers.
class AggregationRequestsTest : public platform::testkit::ClockTest {
protected:
    // The clock is set up before the environment and torn down after it, so the environment lives
    // entirely within the test clock.
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        env_->writeSettings({{"AggregationServerBaseURL", "http://agg.test/"},
                             {"AggregationSignKey", kKey},
                             {"AggregationPlatformId", "256"}});
    }
    void TearDown() override {
        // The random source belongs to the process, not to the fixture. Without this reset a
        // number fixed by one test would still be in force in the next.
        platform::RandomSource::setSource({});
        env_.reset();
        ClockTest::TearDown();
    }
    // The source ignores the bounds it is asked for and returns r unchanged. That lets a test feed
    // numbers far outside the five-digit range.
    static void fixRandom(std::int64_t r) {
        platform::RandomSource::setSource([r](std::int64_t, std::int64_t) { return r; });
    }
    static void settle() {
        platform::net::Session::shared()->delegateQueue().drain();
        platform::testkit::runDue();
    }

    // The role object as the game host writes it.
    static Value role() {
        // The level is a number here while the request sends text, so this object also covers the
        // conversion from 12 to "12".
        return Dictionary{{"super_user_id", "9"}, {"service_id", "1"},   {"service_name", "一区"},
                          {"role_id", "r-7"},     {"role_name", "角色"}, {"role_level", 12},
                          {"describe", ""},       {"money", "金币"},     {"experience", ""}};
    }
    static Value order() {
        // The name has spaces around and inside it, to show that both kinds are dropped. The level
        // is present although the order request does not carry it.
        return Dictionary{{"good_id", "g1"},        {"good_name", " 60 钻石 "},
                          {"game_id", "778"},       {"game_order_sn", "G-0001"},
                          {"role_level", "3"},      {"super_user_id", "9"},
                          {"money", "6"},           {"service_id", "1"},
                          {"service_name", "一区"}, {"role_id", "r-7"},
                          {"role_name", "角色"},    {"remark", "x"}};
    }

    // Held by pointer so that TearDown can end the environment at a chosen moment, before the base
    // class takes the clock down.
    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
};

} // namespace

TEST_F(AggregationRequestsTest, RandomTextsAreFiveDigitsFromTheUnsigned32BitNumber) {
    // The text is 10000 plus the number modulo 90000. 89999 gives 99999 and 90000 wraps to 10000.
    // 4294967295 leaves 77295 and gives 87295; read as a signed 32-bit number it would be -1 and
    // give the four-digit 9999.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "10000"}, {89999, "99999"}, {90000, "10000"}, {4294967295, "87295"}};
    for (const auto& [r, text] : cases) {
        fixRandom(r);
        EXPECT_EQ(AggregationSign::TBJHMD5GetRandomStr(), text) << r;
    }
    platform::RandomSource::setSource({});
    // With the fixed source removed, real draws must stay in the range. The bounds are compared as
    // text, which agrees with the order of the numbers only because the length was asserted to be
    // five first.
    for (int i = 0; i < 500; ++i) {
        const auto text = AggregationSign::TBJHMD5GetRandomStr();
        ASSERT_EQ(text.size(), 5u) << text;
        ASSERT_GE(text, "10000");
        ASSERT_LE(text, "99999");
    }
}

TEST_F(AggregationRequestsTest, SignsAreTheDigestOfTheirTextsAndTheKeyFromTheSettings) {
    // The arguments are the super user id, the game id, the service id and the random text. The
    // same four values occur in the role report test, which therefore expects the same digest.
    EXPECT_EQ(AggregationSign::roleSign("9", "778", "1", "10000"), "103a82d8aca77ed533c1d7e3174e10c8");
    // An order signs other values in another order: super user id, platform id, the game's order
    // number, game id and random text.
    EXPECT_EQ(AggregationSign::orderSign("9", "256", "G-0001", "778", "99999"),
              "24357a8d26197408bb57586f25e156d2");
    // The plain digest takes no key. A text outside ASCII is used because the result then depends
    // on how its characters are turned into bytes.
    EXPECT_EQ(AggregationSign::TBJHMD5WithNSString("角色"), "464f3d4ea36eda2f87d65f7b2f4564cf");
}

TEST_F(AggregationRequestsTest, ARoleReportCarriesItsFieldsDefaultsRandomAndSign) {
    Value r = role();
    r.asObject().erase("describe");
    r.asObject().erase("experience");
    // Null here, while the other two fields are removed. Money falls back to "0", but describe and
    // experience fall back to empty text.
    r["money"] = Value();
    const auto request = RoleIndexRequest::fromRole(&r, std::string("778"));
    EXPECT_EQ(request.firstFailure(), std::nullopt);
    // The random text is passed in by the caller, which makes the sign repeatable. The whole
    // dictionary is compared, so an additional field fails the test just as a missing one does.
    EXPECT_EQ(request.fields("10000"), (Dictionary{{"game_id", "778"},
                                                   {"super_user_id", "9"},
                                                   {"service_id", "1"},
                                                   {"service_name", "一区"},
                                                   {"role_id", "r-7"},
                                                   {"role_name", "角色"},
                                                   {"role_level", "12"},
                                                   {"describe", ""},
                                                   {"money", "0"},
                                                   {"experience", ""},
                                                   {"random", "10000"},
                                                   {"sign", "103a82d8aca77ed533c1d7e3174e10c8"},
                                                   {"os_type", "2"}}));
}

TEST_F(AggregationRequestsTest, TheFirstUnusableRoleFieldGivesItsMessage) {
    struct Case {
        const char* field; // made unusable; nullptr: the game id is missing
        const char* message;
    };
    // The rows stand in the order in which the checks run. The game id is checked third, between
    // the role id and the service id, although it does not come from the role object.
    const Case cases[] = {
        {"super_user_id", "请先获取登录回调的super_user_id"},
        {"role_id", "roleid为空"},
        {nullptr, "game_id为空"},
        {"service_id", "service_id为空"},
        {"service_name", "service_name为空"},
        {"role_name", "role_name为空"},
        {"role_level", "role_level为空"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Every field from this row on is unusable in some way: the row's message must win.
        Value r = role();
        std::optional<std::string> gameId = "778";
        // The form depends on the row, not on the pass: super_user_id is empty, role_id is
        // "(null)" and role_name, row 5, is null. Row 2 would also be null, but it is the game id
        // and is reset instead.
        const Value unusable[] = {Value(""), Value("(null)"), Value()};
        for (std::size_t j = i; j < std::size(cases); ++j) {
            if (cases[j].field)
                r[cases[j].field] = unusable[j % 3];
            else
                gameId.reset();
        }
        // With i = 3 the first three values are good and service_id, service_name, role_name and
        // role_level are all unusable, so only the service_id message is right.
        EXPECT_EQ(RoleIndexRequest::fromRole(&r, gameId).firstFailure(), cases[i].message) << i;
    }
    // A role that is absent altogether is accepted as input and fails at the first check, even
    // though the game id is present.
    EXPECT_EQ(RoleIndexRequest::fromRole(nullptr, std::string("778")).firstFailure(),
              "请先获取登录回调的super_user_id");
}

TEST_F(AggregationRequestsTest, AnOrderCarriesItsFieldsWithoutSpacesInTheNameAndAnEmptyRemarkWhenMissing) {
    Value o = order();
    o.asObject().erase("remark");
    const auto request = OrderIndexRequest::fromOrder(&o, std::string("778"), "com.example.game");
    // The adapter's role id is passed only to the check. The fields below still carry "r-7" from
    // the order itself, not "r-server".
    EXPECT_EQ(request.firstFailure("r-server"), std::nullopt);
    const auto fields = request.fields("99999");
    // The package comes from the third argument and the platform id from the settings; the rest is
    // read from the order, given as the game id, fixed or computed. " 60 钻石 " becomes "60钻石".
    EXPECT_EQ(fields, (Dictionary{{"good_id", "g1"},
                                  {"good_name", "60钻石"},
                                  {"platform_id", "256"},
                                  {"game_id", "778"},
                                  {"game_order_sn", "G-0001"},
                                  {"package", "com.example.game"},
                                  {"super_user_id", "9"},
                                  {"money", "6"},
                                  {"service_id", "1"},
                                  {"service_name", "一区"},
                                  {"role_id", "r-7"},
                                  {"role_name", "角色"},
                                  {"remark", ""},
                                  {"os_type", "2"},
                                  {"random", "99999"},
                                  {"sign", "24357a8d26197408bb57586f25e156d2"}}));

    // Money is only checked for being usable.
    o["money"] = "六元";
    EXPECT_EQ(OrderIndexRequest::fromOrder(&o, std::string("778"), "p").firstFailure("r"), std::nullopt);
}

TEST_F(AggregationRequestsTest, TheFirstUnusableOrderValueGivesItsMessage) {
    struct Case {
        // Pointers to members let the table spoil values that the order does not supply, such as
        // the platform id and the package, after the request has been built.
        std::string OrderIndexRequest::*field; // nullptr: the adapter's role id
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "请先调用上报角色方法"},
        {&OrderIndexRequest::role_id, "角色id为空"},
        {&OrderIndexRequest::super_user_id, "请先获取登录回调的super_user_id"},
        {&OrderIndexRequest::good_id, "good_id为空"},
        {&OrderIndexRequest::good_name, "good_name为空"},
        {&OrderIndexRequest::platform_id, "platform_id为空"},
        {&OrderIndexRequest::game_id, "game_id为空"},
        {&OrderIndexRequest::game_order_sn, "game_order_sn为空"},
        {&OrderIndexRequest::package, "package为空"},
        {&OrderIndexRequest::money, "money传入数据有误"},
        {&OrderIndexRequest::service_id, "service_id为空"},
        {&OrderIndexRequest::service_name, "service_name为空"},
        {&OrderIndexRequest::role_name, "role_name为空"},
    };
    const Value o = order();
    // The request and the role id are made anew in each pass, since the inner loop overwrites them
    // from row i to the end.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Every value from this row on is unusable: the row's message must win.
        auto request = OrderIndexRequest::fromOrder(&o, std::string("778"), "com.example.game");
        std::string roleid = "r-server";
        // Both branches name a string that can be assigned to, so the parenthesised choice is
        // itself the target. Even rows receive "(null)" and odd rows the empty text.
        for (std::size_t j = i; j < std::size(cases); ++j)
            (cases[j].field ? request.*cases[j].field : roleid) = j % 2 ? "" : "(null)";
        EXPECT_EQ(request.firstFailure(roleid), cases[i].message) << i;
    }

    // As read from the order: a name of spaces only, a missing game id, no platform id setting.
    Value spaces = order();
    // The spaces are dropped before the check, so three spaces count as an empty name.
    spaces["good_name"] = "   ";
    EXPECT_EQ(OrderIndexRequest::fromOrder(&spaces, std::string("778"), "p").firstFailure("r"),
              "good_name为空");
    EXPECT_EQ(OrderIndexRequest::fromOrder(&o, std::nullopt, "p").firstFailure("r"), "game_id为空");
    env_->writeSettings({{"AggregationServerBaseURL", "http://agg.test/"}, {"AggregationSignKey", kKey}});
    // The reset comes after the write and before the next request is built, so that the platform
    // id is read from the new settings and not from what the process still holds.
    platform::ProcessScope::reset();
    EXPECT_EQ(OrderIndexRequest::fromOrder(&o, std::string("778"), "p").firstFailure("r"), "platform_id为空");
}

TEST_F(AggregationRequestsTest, TheMayEnterQueryDropsSpacesAndChecksTheAdaptersValuesFirst) {
    // Spaces inside the values go as well: " 1 0 " is sent as "10".
    auto query = LoginEnterRequest::make("9", std::string("778"), " 1 0 ", " 一 区");
    EXPECT_EQ(query.firstFailure(), std::nullopt);
    EXPECT_EQ(
        query.fields(),
        (Dictionary{
            {"game_id", "778"}, {"super_user_id", "9"}, {"service_id", "10"}, {"service_name", "一区"}}));
    // All four values are unusable here, and the following lines repair them one by one from the
    // left. That shows the order: super user id, game id, service id, service name.
    EXPECT_EQ(LoginEnterRequest::make("(null)", std::nullopt, "", "").firstFailure(),
              "请先获取登录回调的super_user_id");
    // A missing game id has a message of its own in this query, telling the player to sign in,
    // unlike the "game_id为空" of roles and orders.
    EXPECT_EQ(LoginEnterRequest::make("9", std::nullopt, "", "").firstFailure(), "请先登录");
    EXPECT_EQ(LoginEnterRequest::make("9", std::string("778"), "  ", "").firstFailure(), "service_id值有误");
    EXPECT_EQ(LoginEnterRequest::make("9", std::string("778"), "1", " ").firstFailure(),
              "service_name值有误");
}

TEST_F(AggregationRequestsTest, EachRequestGoesToItsPathAndItsOutcomeArrivesOnTheMainQueue) {
    platform::testkit::NetworkScript net;
    platform::testkit::LogCapture log;
    // Zero gives the random text "10000", which makes the sign of the role report below the known
    // digest.
    fixRandom(0);
    // The two optionals show which handler ran, and the flag shows where. An outcome with neither
    // set has not arrived yet.
    struct Outcome {
        std::optional<AdapterReply> reply;
        std::optional<std::string> failure;
        bool onMain = false;
    };
    // The handlers keep a reference to the outcome, so the outcome must outlive the request that
    // they are given to.
    auto handlers = [](Outcome& o) {
        return std::make_pair(
            [&o](const AdapterReply& r) {
                o.reply = r;
                o.onMain = platform::Scheduler::main().isMainThread();
            },
            [&o](const std::string& text) {
                o.failure = text;
                o.onMain = platform::Scheduler::main().isMainThread();
            });
    };

    Outcome init, login, enter, roleOutcome, orderOutcome;
    auto [i1, i2] = handlers(init);
    // The calls are made in the order init, login, enter, role, order. The indices 0 to 4 used for
    // requests and replies below depend on it.
    AggregationAPI::init({"778"}, i1, i2);
    auto [l1, l2] = handlers(login);
    AggregationAPI::loginIndex({"778", "tok-secret-1234", "256", "player01", "1700000000"}, l1, l2);
    auto [e1, e2] = handlers(enter);
    AggregationAPI::loginEnter(LoginEnterRequest::make("9", std::string("778"), "1", "一区"), e1, e2);
    const Value r = role();
    auto [r1, r2] = handlers(roleOutcome);
    AggregationAPI::roleIndex(RoleIndexRequest::fromRole(&r, std::string("778")), r1, r2);
    const Value o = order();
    auto [o1, o2] = handlers(orderOutcome);
    AggregationAPI::orderIndex(OrderIndexRequest::fromOrder(&o, std::string("778"), "p"), o1, o2);

    // Asserted, not expected, because the lines below index all five requests.
    ASSERT_EQ(net.count(), 5u);
    const char* urls[] = {"http://agg.test/init", "http://agg.test/login/index",
                          "http://agg.test/login/enter", "http://agg.test/role/index",
                          "http://agg.test/order/index"};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(net.request(k).url(), urls[k]);
    // The caller gave only the game id; the platform id was added from the settings. This request
    // has neither a random text nor a sign.
    EXPECT_EQ(
        formFields(net.bodyText(0)),
        (std::map<std::string, std::string>{{"platform_id", "256"}, {"game_id", "778"}, {"os_type", "2"}}));
    EXPECT_EQ(formFields(net.bodyText(1)), (std::map<std::string, std::string>{{"game_id", "778"},
                                                                               {"token", "tok-secret-1234"},
                                                                               {"platform_id", "256"},
                                                                               {"uid", "player01"},
                                                                               {"channel_code", "1700000000"},
                                                                               {"os_type", "2"}}));
    EXPECT_EQ(formFields(net.bodyText(3)).at("sign"), "103a82d8aca77ed533c1d7e3174e10c8");
    EXPECT_EQ(formFields(net.bodyText(3)).at("random"), "10000");

    // The replies mix the forms of the code: a number here, text in the next one. Both forms of
    // 200 must count as accepted.
    net.replyJson(net.id(0), Dictionary{{"code", 200}, {"data", Dictionary{{"notice_data", Dictionary{}}}}});
    net.replyJson(net.id(1), Dictionary{{"code", "500"}, {"data", Dictionary{{"token", "tok-secret-1234"}}}});
    net.replyText(net.id(2), 200, "text/html", "<html>busy</html>");
    // The body says 200 while the HTTP status is 500, so the two disagree on purpose.
    net.replyJson(net.id(3), Dictionary{{"code", "200"}, {"data", Dictionary{{"role_id", 88}}}}, 500);
    net.fail(net.id(4), platform::urlLoading::timedOut);
    // Draining handles the network events but must leave the handlers waiting for the main queue.
    // The check that follows would fail if a handler ran straight from the session's queue.
    platform::net::Session::shared()->delegateQueue().drain();
    EXPECT_FALSE(init.reply) << "not before the main queue runs";
    platform::testkit::runDue();

    ASSERT_TRUE(init.reply && init.reply->isAccepted());
    EXPECT_TRUE(init.onMain);
    ASSERT_TRUE(login.reply);
    // A refusal by the server arrives at the reply handler, not at the failure handler, and its
    // data can still be read.
    EXPECT_FALSE(login.reply->isAccepted());
    EXPECT_EQ(login.reply->dataText("token"), "tok-secret-1234");
    ASSERT_TRUE(enter.reply) << "a body that is not JSON is still a reply";
    EXPECT_FALSE(enter.reply->object());
    // Values missing from a reply read as the text "(null)", which the request checks above treat
    // as unusable.
    EXPECT_EQ(enter.reply->code(), "(null)");
    EXPECT_EQ(enter.reply->msg(), "(null)");
    ASSERT_TRUE(roleOutcome.reply) << "the HTTP status is not looked at";
    EXPECT_TRUE(roleOutcome.reply->isAccepted());
    // A number in the data is read as text, so 88 becomes "88".
    EXPECT_EQ(roleOutcome.reply->dataText("role_id"), "88");
    EXPECT_EQ(orderOutcome.failure, "网络请求超时，请稍后重试！");
    // Only the failure handler ran: a transport error yields a text for the user and no reply
    // object.
    EXPECT_FALSE(orderOutcome.reply);
    EXPECT_TRUE(orderOutcome.onMain);

    // The log must show something of the login request first. Without these two lines the checks
    // below would also pass for an empty log.
    EXPECT_TRUE(log.contains("/login/index"));
    EXPECT_TRUE(log.contains("player01"));
    // The token was both sent in the login request and returned in its reply, so it has to be
    // hidden in both directions.
    EXPECT_TRUE(log.never("tok-secret-1234"));
    EXPECT_TRUE(log.never("103a82d8aca77ed533c1d7e3174e10c8"));
    EXPECT_TRUE(log.never(kKey));
}
