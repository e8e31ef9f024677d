// The aggregation transport on the scripted backend: the form body and headers, replies handed on
// whatever their status, the fixed error texts with their toasts, the 3-second time-out on the
// clock, the completion off the main queue, and the GET form.

#include "adapter/TBJHNetworkManager.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Scheduler.h"
#include "platform/kit/ErrorToast.h"
#include "platform/net/Session.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/net/NetworkScript.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using platform::Dictionary;
using platform::Value;
namespace urlLoading = platform::urlLoading;

namespace {

// What the callbacks of one request left behind. Counts, not flags, so that a callback run twice
// is noticed. onMain starts as true, so a test that expects false also proves that a callback
// wrote it.
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::optional<Value> reply;
    std::string error;
    bool onMain = true;
    std::string queue;
};

// Gives each test an application whose delegate has a key window, with the OS version fixed at 12.
// Callbacks wait in the session's queue until drainSession(), and main queue work until runDue(),
// so a test decides which of the two runs first.
class TransportTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        platform::DeviceInfo::overrideOsVersion("12");
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->makeKeyAndVisible();
        auto delegate = std::make_shared<platform::ApplicationDelegate>();
        delegate->setWindow(window_);
        platform::Application::shared()->setDelegate(delegate);
    }

    // Sends a request whose callbacks write into o by reference, so o must outlive the draining of
    // the session queue. Each callback also notes the thread and the queue it ran on.
    static void post(Outcome& o, const Dictionary& fields = {{"a", "1"}}) {
        TBJHNetworkManager::PostWithURL(
            "http://agg.test/role/index", fields,
            [&o](const std::optional<Value>& reply) {
                ++o.successes;
                o.reply = reply;
                o.onMain = platform::Scheduler::main().isMainThread();
                o.queue = platform::currentQueueName();
            },
            [&o](const std::string& error) {
                ++o.failures;
                o.error = error;
                o.onMain = platform::Scheduler::main().isMainThread();
                o.queue = platform::currentQueueName();
            });
    }
    // Runs what the session has queued, the completions included, without giving the main queue a
    // turn.
    static void drainSession() { platform::net::Session::shared()->delegateQueue().drain(); }
    // An empty result means that no toast is showing, which lets one comparison cover both cases.
    static std::string toastText() {
        auto toast = platform::ErrorToast::current();
        return toast ? toast->label()->text() : "";
    }

    // Constructed with the fixture, hence before SetUp, so no request of a test can go out before
    // the script is in place.
    platform::testkit::NetworkScript net;
    std::shared_ptr<platform::Window> window_;
};

} // namespace

TEST_F(TransportTest, TheBodyIsFormEncodedWithATrailingAmpersandAndItsLength) {
    Outcome o;
    post(o, {{"name", "a b&c=d+e"}, {"level", 3}, {"empty", ""}});
    const auto request = net.lastRequest();
    EXPECT_EQ(request.method(), "POST");
    EXPECT_EQ(request.url(), "http://agg.test/role/index");
    // The fields come out in key order, not in the order given. A space becomes "+", while "&",
    // "=" and "+" in a value become %26, %3D and %2B. The number is written as text, and an empty
    // value keeps its key.
    const std::string body = "empty=&level=3&name=a+b%26c%3Dd%2Be&";
    EXPECT_EQ(net.bodyText(0), body);
    EXPECT_EQ(request.headers().get("Content-Type"), "application/x-www-form-urlencoded");
    // The length counts the encoded body with its last ampersand, 36 bytes here.
    EXPECT_EQ(request.headers().get("Content-Length"), std::to_string(body.size()));
    EXPECT_DOUBLE_EQ(request.timeout(), 3.0);

    EXPECT_EQ(TBJHNetworkManager::dealWithParam({{"one", "1"}}), "one=1&");
    EXPECT_EQ(TBJHNetworkManager::dealWithParam({}), "");
    // Characters outside ASCII are escaped byte by byte in UTF-8, so one Chinese character turns
    // into three escapes, in keys as well as in values.
    EXPECT_EQ(TBJHNetworkManager::dealWithParam({{"名", "值"}}), "%E5%90%8D=%E5%80%BC&");
}

TEST_F(TransportTest, EveryReplyWithABodyIsHandedOnWhateverItsStatus) {
    struct Case {
        const char* what;
        int status;
        const char* contentType;
        const char* body;
        std::optional<Value> reply;
    };
    // The expected replies also fix the types: a code sent as the text "500" stays a text and 200
    // stays a number. Where the body holds no readable JSON the reply is null, yet success is
    // still the callback that runs, so a caller has to test for null.
    const Case cases[] = {
        {"accepted", 200, "application/json", R"({"code":200,"msg":"ok"})",
         Value(Dictionary{{"code", 200}, {"msg", "ok"}})},
        {"server error with JSON", 500, "application/json", R"({"code":"500","msg":"维护中"})",
         Value(Dictionary{{"code", "500"}, {"msg", "维护中"}})},
        {"JSON sent as text/html", 200, "text/html", R"({"code":"200"})", Value(Dictionary{{"code", "200"}})},
        {"server error page", 500, "text/html", "<html><body>Internal Server Error</body></html>",
         std::nullopt},
        {"empty body", 200, "application/json", "", std::nullopt},
        {"broken JSON", 200, "application/json", "{\"code\":", std::nullopt},
    };
    for (const auto& c : cases) {
        Outcome o;
        post(o);
        net.replyText(net.last(), c.status, c.contentType, c.body);
        drainSession();
        // Gives the main queue its turn before the toast is looked for, since a toast would only
        // appear there.
        platform::testkit::runDue();
        EXPECT_EQ(o.successes, 1) << c.what;
        EXPECT_EQ(o.failures, 0) << c.what;
        EXPECT_EQ(o.reply, c.reply) << c.what;
        EXPECT_EQ(toastText(), "") << c.what << ": a reply shows no toast";
    }
}

TEST_F(TransportTest, TransportErrorsShowTheirFixedTextAndFailWithIt) {
    // Each code has its own text except the last two, which share the general one with any code
    // the table does not know, as 404 shows further down.
    const std::pair<std::int64_t, const char*> cases[] = {
        {urlLoading::timedOut, "网络请求超时，请稍后重试！"},
        {urlLoading::unsupportedUrl, "不支持的URL！"},
        {urlLoading::cannotFindHost, "未能找到指定的服务器！"},
        {urlLoading::cannotConnectToHost, "服务器连接失败！"},
        {urlLoading::connectionLost, "连接丢失，请稍后重试！"},
        {urlLoading::notConnectedToInternet, "互联网连接似乎是离线！"},
        {-1012, "操作无法完成！"},
        {urlLoading::badServerResponse, "网络请求发生未知错误，请稍后再试！"},
        {urlLoading::cancelled, "网络请求发生未知错误，请稍后再试！"},
    };
    for (const auto& [code, text] : cases) {
        Outcome o;
        post(o);
        net.fail(net.last(), code);
        // The callback has already received its text at this point; the toast needs the main queue
        // and is therefore checked only after runDue().
        drainSession();
        EXPECT_EQ(o.failures, 1) << code;
        EXPECT_EQ(o.error, text) << code;
        platform::testkit::runDue();
        EXPECT_EQ(toastText(), text) << code;
    }
    // The two HTTP rows of the table, which no transport meets.
    EXPECT_EQ(TBJHNetworkManager::showErrorInfoWithStatusCode(500), "服务器异常！");
    // This status has no text at all, which differs from an unknown one: the result is null, not
    // the general message.
    EXPECT_EQ(TBJHNetworkManager::showErrorInfoWithStatusCode(401), std::nullopt);
    EXPECT_EQ(TBJHNetworkManager::showErrorInfoWithStatusCode(404), "网络请求发生未知错误，请稍后再试！");
}

TEST_F(TransportTest, AnUnansweredRequestTimesOutAfterThreeSeconds) {
    Outcome o;
    post(o);
    // Just short of the limit: at 2.9 seconds nothing may have arrived, and the further 0.1 brings
    // the clock to exactly 3. The queue is drained after both steps, because the time-out is also
    // delivered through the session queue.
    platform::testkit::advance(2.9);
    drainSession();
    EXPECT_EQ(o.failures + o.successes, 0);
    platform::testkit::advance(0.1);
    drainSession();
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(o.error, "网络请求超时，请稍后重试！");
}

TEST_F(TransportTest, BothCallbacksRunOnTheSessionQueueNotTheMainQueue) {
    Outcome replied, failed;
    post(replied);
    post(failed);
    // Requests are numbered in the order they were posted: 0 is answered and 1 fails, so both
    // callbacks are seen in one drain.
    net.replyJson(net.id(0), Dictionary{{"code", 200}});
    net.fail(net.id(1), urlLoading::cannotConnectToHost);
    drainSession();
    EXPECT_EQ(replied.successes, 1) << "without any turn of the main queue";
    EXPECT_EQ(failed.failures, 1);
    // Code in these callbacks that touches views has to move to the main queue itself.
    EXPECT_FALSE(replied.onMain);
    EXPECT_FALSE(failed.onMain);
    EXPECT_EQ(replied.queue, platform::net::Session::shared()->delegateQueue().name());
}

TEST_F(TransportTest, TheGetFormAppendsTheBodyAndCallsBackOnTheMainQueueWithoutAToast) {
    Outcome o;
    TBJHNetworkManager::getWithURL(
        "http://agg.test/notice?", {{"game_id", "778"}, {"name", "a b"}},
        [&o](const std::optional<Value>& reply) {
            ++o.successes;
            o.reply = reply;
            o.onMain = platform::Scheduler::main().isMainThread();
        },
        [&o](const std::string& error) {
            ++o.failures;
            o.error = error;
            o.onMain = platform::Scheduler::main().isMainThread();
        });
    const auto request = net.lastRequest();
    EXPECT_EQ(request.method(), "GET");
    // The form-encoded body is then escaped once more as a query allows ("%" itself included).
    EXPECT_EQ(request.url(), "http://agg.test/notice?game_id=778&name=a+b&");
    EXPECT_DOUBLE_EQ(request.timeout(), 3.0);
    net.fail(net.last(), urlLoading::timedOut);
    drainSession();
    // Draining the session queue is not enough here, unlike with PostWithURL: the completion is
    // passed on to the main queue and runs only with runDue().
    EXPECT_EQ(o.failures, 0) << "not before the main queue runs";
    platform::testkit::runDue();
    EXPECT_EQ(o.failures, 1);
    EXPECT_TRUE(o.onMain);
    EXPECT_EQ(o.error, "网络请求超时，请稍后重试！");
    EXPECT_EQ(toastText(), "");
}
