// The stand-in SDK server's pages in the real web engine (WebKitGTK, as the SDK's web views show
// them): each loads, carries its title for the screen's bar and fits the 375-point-wide phone
// screen without sideways scrolling; the WeChat page's button pays its order. Needs a display
// (scripts/with-xvfb); without one every test is skipped. Each test has a hard time-out.

#include "servers/SdkServer.h"
#include "servers/SdkServices.h"

#include "platform/foundation/Md5.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/TempFolder.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

// Runs a local SDK server and a WebKit engine in one process and checks the served pages from the
// engine's side. The fixture prepares real server state first: a registered player, a signed-in
// session and an unpaid order, whose session id and page address the tests then use. Page loads
// are asynchronous, so the engine's events only raise counters, and the tests run the event loop
// until a counter moves. A test must therefore read the counter before it starts a navigation.
constexpr unsigned hardTimeoutSeconds = 90;
constexpr const char* userCentreKey = "ucKey0042";

class SdkPagesWebKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        // SIGALRM is not handled here, so its default action ends the whole test program, not just
        // the hanging test.
        alarm(hardTimeoutSeconds);
        servers::SdkServicesOptions options;
        options.databasePath = folder_.path() + "/sdk.sqlite";
        options.passwordIterations = 1000;
        options.userCentreSignKey = userCentreKey;
        options.walletOrderSignKey = "k";
        options.log = [](std::string_view) {};
        services_ = servers::SdkServices::install(server_, options);
        ASSERT_TRUE(services_ && server_.start());
        platform::WebKitRuntime::setDataFolder(folder_.path());
        engine_ = platform::WebKitEngine::create();
        ASSERT_TRUE(engine_);
        platform::WebEngineEvents events;
        events.didFinish = [this] { ++finished_; };
        events.didFail = [this](const platform::Error&, bool) { ++failed_; };
        engine_->setEvents(events);

        auto& accounts = services_->accounts();
        auto request = [](std::string path, platform::Dictionary fields) {
            servers::SdkServerRequest r;
            r.path = std::move(path);
            r.fields = std::move(fields);
            return r;
        };
        // Registration has to come before sign-in, with the same name and password, because the
        // sid for the signed page addresses is taken from the sign-in reply.
        accounts.registerByName(request("login/register", {{"z", "player01"}, {"b", "pw"}}));
        sid_ = platform::textForm(
            *accounts.signIn(request("login/dologin", {{"z", "player01"}, {"b", "pw"}})).value().find("sid"));
        auto order = services_->payments().weChatPageOrder(
            request("Wxh5/h5pay", {{"c", "player01"}, {"b", "6.00"}, {"l", "月卡"}, {"f", "778"}}));
        payPage_ = platform::textForm(*order.value().find("data"));
    }
    // Also runs after a skipped SetUp, when engine_ is still null. The engine goes before the
    // server it loads from, and the alarm is cleared last so that a hang in here is still cut
    // short.
    void TearDown() override {
        engine_.reset();
        // The condition never holds, so this simply runs the event loop for 50 ms after the
        // engine's release.
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
        server_.stop();
        alarm(0);
    }

    static bool waitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return platform::testkit::RunningProgram::runUntil(done, limit);
    }
    // Loads the address and waits for it to finish.
    bool load(const std::string& url) {
        const int before = finished_;
        engine_->load(platform::WebRequest(url));
        // A failure ends the wait early. failed_ is never reset within a test, so after one
        // failure every later load in that test returns false too.
        return waitUntil([&] { return finished_ > before || failed_ > 0; }) && failed_ == 0;
    }
    // The digest covers username, key and logintime in exactly this order; gid, gameid and sid are
    // outside it. The time must be the same text in the query and in the digest, and the key the
    // one SetUp gave the server.
    std::string signedQuery() const {
        const std::string time = "1700000123";
        return "?gid=778&gameid=778&sid=" + sid_ + "&username=player01&logintime=" + time + "&sign=" +
               platform::md5::hex("username=player01&appkey=" + std::string(userCentreKey) +
                                  "&logintime=" + time);
    }

    // Members are destroyed in reverse order, so the folder holding the database outlives the
    // services and the server.
    platform::testkit::TempFolder folder_{"sdk-pages-webkit"};
    servers::SdkServer server_;
    std::unique_ptr<servers::SdkServices> services_;
    std::shared_ptr<platform::WebKitEngine> engine_;
    int finished_ = 0;
    int failed_ = 0;
    std::string sid_;
    std::string payPage_;
};

TEST_F(SdkPagesWebKitTest, EveryPageLoadsWithItsTitleAndFitsThePhoneWidth) {
    const std::string web = server_.baseUrl();
    const std::string query = signedQuery();
    // The last entry carries a wrong signature: the refusal is itself a page that loads, so only
    // its title tells it from the real one.
    const struct {
        std::string url;
        const char* title;
    } pages[] = {
        {server_.apiRoot() + "Agreement/xieyi", "用户协议"},
        {web + "Appview/User/forgetpwd", "忘记密码"},
        {web + "Appview/User/sdkuser" + query, "个人中心"},
        {web + "Appview/Gift/sdkgift" + query, "礼包中心"},
        {web + "Appview/user/gg" + query, "游戏公告"},
        {web + "Appview/Kefu/kefu" + query, "客服中心"},
        {web + "Appview/user/gl" + query, "游戏攻略"},
        {web + "cdcloud/welcome/box?ag=chan-1", "游戏盒子"},
        {payPage_, "微信支付"},
        {web + "Appview/User/sdkuser?sign=x", "验证失败"},
    };
    for (const auto& p : pages) {
        ASSERT_TRUE(load(p.url)) << p.url;
        EXPECT_EQ(engine_->evaluateText("document.title"), p.title) << p.url;
        // Content that sticks out raises scrollWidth: a 420-point table would give "false".
        EXPECT_EQ(engine_->evaluateText("String(document.documentElement.scrollWidth <= 375)"), "true")
            << p.url;
    }
}

TEST_F(SdkPagesWebKitTest, ThePayButtonPaysTheOrder) {
    ASSERT_TRUE(load(payPage_));
    // 6 is the length of "order=". Everything after it is taken as the id, so order must be the
    // address's last parameter.
    const std::string orderId = payPage_.substr(payPage_.find("order=") + 6);
    // Counted after the pay page has loaded, so that only the navigation caused by the click ends
    // the wait.
    const int before = finished_;
    engine_->evaluate("document.getElementById('pay').click(); true",
                      [](const platform::Value&, const auto&) {});
    ASSERT_TRUE(waitUntil([&] { return finished_ > before; }));
    EXPECT_EQ(engine_->evaluateText("document.title"), "支付成功");
    // The title shows what the player sees; this checks that the server recorded the payment as
    // well.
    EXPECT_EQ(services_->database().order(orderId)->status, "paid");
}

} // namespace
