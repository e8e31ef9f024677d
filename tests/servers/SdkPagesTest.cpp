// The stand-in SDK server's web pages over real HTTP: the user-centre pages and their signed
// query, the WeChat payment page that marks its order paid, and outside input in page queries.

#include "servers/SdkServer.h"
#include "servers/SdkServices.h"
#include "tests/servers/SdkServicesFixture.h"
#include "tests/servers/base/RawHttpClient.h"

#include "platform/foundation/Md5.h"
#include "platform/foundation/Text.h"

#include <algorithm>

using platform::Dictionary;

namespace {

// Starts a server for each test and reads its pages over HTTP, checking status, title, body text
// and log lines. SetUp starts the server before signing the user in, and the sid it keeps is what
// lets signedQuery build a query the user-centre pages accept. The tests also go straight to
// services_ to create orders, end sessions and read stored order status, so a page's answer can be
// compared with what the server holds.
class SdkPagesTest : public servicestest::SdkServicesFixture {
protected:
    void SetUp() override {
        SdkServicesFixture::SetUp();
        ASSERT_TRUE(server_.start());
        auto reply = signUpAndIn("玩家01", "pw");
        sid_ = textOf(reply, "sid");
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the server has stopped listening before the base fixture
        // takes down what it set up.
        server_.stop();
        SdkServicesFixture::TearDown();
    }
    // The query as the SDK builds it, with the values escaped as a web view sends them.
    std::string signedQuery(const std::string& user, const std::string& sid,
                            const std::string& key = userCentreKey) {
        const std::string time = "1700000123";
        // The sign covers the raw, unescaped name, the key and the time. The key itself stays out
        // of the query, and the sid is not part of the signed text, so a query with a foreign sid
        // still has a correct sign and has to be refused by the session check.
        const std::string sign =
            platform::md5::hex("username=" + user + "&appkey=" + key + "&logintime=" + time);
        auto escape = [](const std::string& v) {
            return platform::text::percentEscape(v, platform::text::UrlCharacters::Query);
        };
        // The sign goes last, which the refusal test relies on when it changes the final character
        // to spoil it.
        return "?gid=778&gameid=778&sid=" + escape(sid) + "&username=" + escape(user) + "&logintime=" + time +
               "&sign=" + sign;
    }
    static std::string titleOf(const servertest::RawReply& reply) {
        // The 7 is the length of the opening tag. A body without that tag gives an empty title,
        // which then fails the comparison in the calling test.
        const auto start = reply.body.find("<title>");
        const auto end = reply.body.find("</title>");
        return start == std::string::npos ? "" : reply.body.substr(start + 7, end - start - 7);
    }
    // Matches a part of a line, so callers need not know what else the log writes around the text.
    bool logged(std::string_view text) const {
        return std::any_of(logLines_.begin(), logLines_.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    std::string sid_;
};

TEST_F(SdkPagesTest, EveryPageHasItsTitleAndTheMobileViewport) {
    const std::string query = signedQuery("玩家01", sid_);
    // The targets with the query appended are the signed user-centre pages; the others open
    // without a session.
    const struct {
        std::string target;
        const char* title;
    } pages[] = {
        {"/sdkapi/Agreement/xieyi", "用户协议"},       {"/Appview/User/forgetpwd", "忘记密码"},
        {"/Appview/User/sdkuser" + query, "个人中心"}, {"/Appview/Gift/sdkgift" + query, "礼包中心"},
        {"/Appview/user/gg" + query, "游戏公告"},      {"/Appview/Kefu/kefu" + query, "客服中心"},
        {"/Appview/user/gl" + query, "游戏攻略"},      {"/cdcloud/welcome/box?ag=chan-1", "游戏盒子"},
    };
    for (const auto& p : pages) {
        auto reply = servertest::get(server_.port(), p.target);
        // Stops here when no reply came, because the checks below dereference it.
        ASSERT_TRUE(reply) << p.target;
        EXPECT_EQ(reply->status, 200) << p.target;
        EXPECT_EQ(titleOf(*reply), p.title) << p.target;
        EXPECT_NE(reply->body.find("width=375"), std::string::npos) << p.target;
        EXPECT_EQ(reply->header("Content-Type"), "text/html; charset=UTF-8");
    }
    auto account = servertest::get(server_.port(), "/Appview/User/sdkuser" + query);
    EXPECT_NE(account->body.find("玩家01"), std::string::npos);
    EXPECT_NE(account->body.find("未实名"), std::string::npos);
    auto service = servertest::get(server_.port(), "/Appview/Kefu/kefu" + query);
    EXPECT_NE(service->body.find("mqqapi://"), std::string::npos)
        << "the QQ link the page hands to the QQ app";
}

TEST_F(SdkPagesTest, UserCentrePagesRefuseAWrongSignAndAnEndedSession) {
    // The reason is looked for in the server's log, while the client is only checked for a 403.
    // The last two cases are correctly signed: one has a sid that was not handed out, the other
    // pairs a live sid with another user's name, so the session must belong to the named user.
    const struct {
        std::string query;
        const char* reason;
    } cases[] = {
        {signedQuery("玩家01", sid_, "wrongKey1"), "wrong sign"},
        {signedQuery("玩家01", sid_).replace(signedQuery("玩家01", sid_).size() - 1, 1, "0"), "wrong sign"},
        {"", "query incomplete"},
        {"?username=a&logintime=1", "query incomplete"},
        {signedQuery("玩家01", sid_) + "&x=" + std::string(3000, 'x'), "query too long"},
        {signedQuery("玩家01", "0123456789abcdef0123456789abcdef"), "no live session"},
        {signedQuery("someone", sid_), "no live session"},
    };
    for (const auto& c : cases) {
        auto reply = servertest::get(server_.port(), "/Appview/User/sdkuser" + c.query);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 403) << c.reason;
        // The refusal page must not show the name, even where the query carried it.
        EXPECT_EQ(reply->body.find("玩家01"), std::string::npos) << c.reason;
        EXPECT_TRUE(logged(std::string("/Appview/User/sdkuser refused: ") + c.reason)) << c.reason;
    }
    // After signing out, the same query still has a correct sign; only the session behind the sid
    // is gone, so this refusal comes from the session check.
    services_->accounts().signOut(request("login/logout", {{"z", "玩家01"}}));
    auto ended = servertest::get(server_.port(), "/Appview/Gift/sdkgift" + signedQuery("玩家01", sid_));
    EXPECT_EQ(ended->status, 403);
    EXPECT_EQ(titleOf(*ended), "登录已失效");
    // Looks through the lines logged during the whole test, refusals included: neither the session
    // id nor a sign may end up in the log.
    for (const std::string& line : logLines_) {
        EXPECT_EQ(line.find(sid_), std::string::npos) << line;
        EXPECT_EQ(line.find("sign="), std::string::npos) << line;
    }
}

TEST_F(SdkPagesTest, QueriesAreEscapedWhereTheyAreShown) {
    // The markup arrives percent-escaped, so the server has to decode it first and then escape it
    // for HTML. The trailing %22 is a quote, which must come out as an entity too.
    auto box =
        servertest::get(server_.port(), "/cdcloud/welcome/box?ag=%3Cscript%3Ealert(1)%3C%2Fscript%3E%22");
    ASSERT_EQ(box->status, 200);
    EXPECT_EQ(box->body.find("<script>"), std::string::npos);
    EXPECT_NE(box->body.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;"), std::string::npos);

    // A user name with markup in it is shown as text.
    signUpAndIn("<b>x</b>", "pw");
    auto sid = textOf(
        services_->accounts().signIn(request("login/dologin", {{"z", "<b>x</b>"}, {"b", "pw"}})), "sid");
    // The sign is made over the name with its markup, so the page can only answer 200 if the
    // server checks the decoded name and escapes it later, when it is shown.
    auto page = servertest::get(server_.port(), "/Appview/User/sdkuser" + signedQuery("<b>x</b>", sid));
    ASSERT_EQ(page->status, 200);
    EXPECT_EQ(page->body.find("<b>x</b>"), std::string::npos);
    EXPECT_NE(page->body.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
}

TEST_F(SdkPagesTest, TheWeChatPageButtonMarksItsOrderPaid) {
    auto order = services_->payments().weChatPageOrder(
        request("Wxh5/h5pay", {{"c", "玩家01"}, {"b", "6.00"}, {"l", "月卡"}, {"f", "778"}}));
    const std::string address = textOf(order, "data");
    // Skips the 6 characters of "order=" and takes the rest, which works because the order id ends
    // the address.
    const std::string orderId = address.substr(address.find("order=") + 6);
    // Cuts off scheme and host, since the test client is given a port and a target.
    const std::string target = address.substr(address.find("/sdkapi/"));

    auto page = servertest::get(server_.port(), target);
    ASSERT_EQ(page->status, 200);
    EXPECT_EQ(titleOf(*page), "微信支付");
    EXPECT_NE(page->body.find("确认支付 ¥6.00"), std::string::npos);
    // Opening the page must not pay: the order stays "created" until the form is posted.
    EXPECT_EQ(services_->database().order(orderId)->status, "created");

    auto paid = servertest::post(server_.port(), "/sdkapi/Wxh5/page", "order=" + orderId,
                                 "application/x-www-form-urlencoded");
    ASSERT_EQ(paid->status, 200);
    EXPECT_EQ(titleOf(*paid), "支付成功");
    EXPECT_EQ(services_->database().order(orderId)->status, "paid");
    // Opening the same address after payment tells the user the order is already paid instead of
    // failing.
    EXPECT_NE(servertest::get(server_.port(), target)->body.find("该订单已支付"), std::string::npos);

    // Orders of other ways, unknown and over-long ids get an error page.
    auto coins = services_->payments().coinPayment(request("Ttbpay/ttbnew", {{"f", "玩家01"}, {"b", "1"}}));
    // Each id is tried both as a posted form and as a page address, so neither way in accepts an
    // id the other refuses.
    for (const std::string& id : {textOf(coins, "b"), std::string("nope"), std::string(200, 'S')}) {
        auto refused = servertest::post(server_.port(), "/sdkapi/Wxh5/page", "order=" + id,
                                        "application/x-www-form-urlencoded");
        EXPECT_GE(refused->status, 400) << id;
        EXPECT_GE(servertest::get(server_.port(), "/sdkapi/Wxh5/page?order=" + id)->status, 400) << id;
    }
}

} // namespace
