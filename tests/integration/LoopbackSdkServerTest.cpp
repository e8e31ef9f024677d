// Real HTTP over loopback: the SDK transports and the HTTP client on the libcurl backend against
// the stand-in SDK server, started in this process on 127.0.0.1 with an ephemeral port.

#include "servers/SdkServer.h"

#include "platform/foundation/Scheduler.h"
#include "platform/kit/HttpClient.h"
#include "platform/net/Backend.h"
#include "platform/net/Connection.h"
#include "platform/net/CurlBackend.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "sdk/core/DMNNetTool.h"
#include "sdk/core/NetWorkManager.h"
#include "tests/stage/RealTimeWait.h"

#include <gtest/gtest.h>

#include <chrono>

using platform::Dictionary;
using platform::Value;
using servers::SdkReply;
using servers::SdkServerRequest;
namespace urlLoading = platform::urlLoading;

namespace {

// Counts are kept instead of flags so that a test can tell one callback from two, or a success
// from a failure. A success with an empty reply is a real outcome: the transport finished but had
// no decoded value to hand over.
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::optional<Value> reply;
    std::optional<platform::Error> error;
    bool done() const { return successes + failures > 0; }
};

// GoogleTest builds a new fixture for each test, so handlers registered and requests recorded on
// the server never carry over from one test to the next.
class LoopbackSdkServerTest : public platform::testkit::ClockTest {
protected:
    servers::SdkServer server;
    platform::testkit::LogCapture log;

    void SetUp() override {
        ClockTest::SetUp();
        // Every test talks real HTTP, whatever an earlier test of this program installed.
        platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        server.stop();
        ClockTest::TearDown();
    }

    // Runs the main queue until the outcome is in, with a generous bound against a hang.
    static void waitFor(const Outcome& o, double seconds = 30) {
        // Callbacks are delivered by running the main queue, so the wait has to keep running it;
        // merely sleeping here would leave the outcome unset until the bound.
        stage::waitUntil([&o] { return o.done(); }, [] { platform::Scheduler::main().runDue(); }, seconds);
        // One more run lets work that is already due finish, so a surplus second callback has a
        // chance to be counted before the test checks for exactly one.
        platform::Scheduler::main().runDue();
    }

    // Both callbacks hold the outcome by reference, so it must outlive them. Waiting here before
    // returning is what lets callers pass a local, even one declared inside a loop.
    void post(SdkTransport& transport, const std::string& url, const Dictionary& fields, Outcome& o) {
        transport.POST(
            url, fields,
            [&o](const std::optional<Value>& r) {
                ++o.successes;
                o.reply = r;
            },
            [&o](const platform::Error& e) {
                ++o.failures;
                o.error = e;
            });
        waitFor(o);
    }
};

// The password holds a space, &, = and +, which all have a meaning in form encoding. A slip in
// escaping would split or alter the field and break the comparison with what the server received.
const Dictionary signIn{{"z", "player01"}, {"b", "pass word&=+"}, {"c", "3"},  {"d", "778"},
                        {"e", "ID-0001"},  {"f", "chan"},         {"x", "app"}};

} // namespace

TEST_F(LoopbackSdkServerTest, CodedRequestArrivesAndCodedReplyIsDecoded) {
    Value reply(Dictionary{{"z", "1"}, {"a", "player01"}, {"msg", "登录成功"}});
    server.on("login/dologin", [&](const SdkServerRequest&) { return SdkReply::json(reply); });
    Outcome o;
    post(*NetWorkManager::sharedInstance(), server.apiRoot() + "login/dologin", signIn, o);

    ASSERT_EQ(o.successes, 1);
    EXPECT_EQ(o.failures, 0);
    EXPECT_EQ(o.reply, reply);
    auto received = server.lastRequest("login/dologin");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->fields, signIn);
    EXPECT_EQ(received->contentType, "text/html");
    EXPECT_TRUE(log.contains("请求开始"));
    // The check above shows that the request was logged at all, so the absence of the password
    // here means something.
    EXPECT_TRUE(log.never("pass word"));
}

TEST_F(LoopbackSdkServerTest, LargeRequestWithLineBreaksArrivesWhole) {
    Dictionary fields;
    // The value lengths run from 0 to 49, 1225 characters in total, so k0 also checks that an
    // empty value survives the trip.
    for (int i = 0; i < 50; ++i)
        fields["k" + std::to_string(i)] = std::string(i, 'v');
    server.on("user/setRole", [](const SdkServerRequest&) {
        return SdkReply::json(Value(Dictionary{{"code", "1"}}));
    });
    Outcome o;
    post(*NetWorkManager::sharedInstance(), server.apiRoot() + "user/setRole", fields, o);
    EXPECT_EQ(server.lastRequest("user/setRole")->fields, fields);
    EXPECT_EQ(o.reply, Value(Dictionary{{"code", "1"}}));
}

TEST_F(LoopbackSdkServerTest, SlowReplyInPiecesIsDecodedOnce) {
    Value reply(Dictionary{{"z", "1"}, {"list", std::string(2000, 'r')}});
    server.on("pay/payRecords",
              [&](const SdkServerRequest&) { return SdkReply::json(reply).after(0.2).inPieces(16, 0.02); });
    Outcome o;
    post(*NetWorkManager::sharedInstance(), server.apiRoot() + "pay/payRecords", {}, o);
    // The body arrives late and in parts; exactly one success shows that the parts are joined
    // before decoding and that no part triggers a callback of its own.
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.reply, reply);
}

// A 500 page, an empty body and a path without a handler all count as success with no value, so
// callers of this transport must test the reply before using it and can't rely on the failure
// callback.
TEST_F(LoopbackSdkServerTest, ErrorPageAndEmptyReplyReachSuccessWithNothing) {
    server.on("login/register",
              [](const SdkServerRequest&) { return SdkReply::html(500, "<html>Server Error</html>"); });
    server.on("login/yzm", [](const SdkServerRequest&) { return SdkReply::empty(); });
    for (const char* path : {"login/register", "login/yzm", "no/handler"}) {
        // A fresh outcome per path is needed: a reused one would already be done, and the wait
        // would end before the next reply came.
        Outcome o;
        post(*NetWorkManager::sharedInstance(), server.apiRoot() + path, {}, o);
        EXPECT_EQ(o.successes, 1) << path;
        EXPECT_FALSE(o.reply) << path;
    }
}

TEST_F(LoopbackSdkServerTest, SubAccountRepliesAreGzipJson) {
    Value reply(Dictionary{{"code", "1"}, {"data", platform::Array{Dictionary{{"username", "sub"}}}}});
    server.on("login/iosxiaohao", [&](const SdkServerRequest&) { return SdkReply::json(reply); });
    Outcome o;
    post(*DMNNetTool::sharedInstance(), server.apiRoot() + "login/iosxiaohao", {{"z", "player01"}}, o);
    EXPECT_EQ(o.reply, reply);
    EXPECT_EQ(server.lastRequest("login/iosxiaohao")->fields, (Dictionary{{"z", "player01"}}));
}

TEST_F(LoopbackSdkServerTest, RefusedConnectionFailsWithCannotConnect) {
    // The port is read while the server still runs, and the URL is then built by hand from it.
    int port = server.port();
    server.stop(); // nothing listens there now
    Outcome o;
    post(*NetWorkManager::sharedInstance(),
         "http://127.0.0.1:" + std::to_string(port) + "/sdkapi/login/dologin", {}, o);
    ASSERT_EQ(o.failures, 1);
    EXPECT_EQ(o.error->code(), urlLoading::cannotConnectToHost);
    EXPECT_TRUE(log.contains("***********************请求失败**************"));
    EXPECT_TRUE(log.contains("失败信息: "));
}

TEST_F(LoopbackSdkServerTest, UnansweredRequestTimesOutAfterTenSeconds) {
    // The server never replies, so only the transport's own time-out can end the request. The
    // 30-second bound of the wait is well above it and doesn't cut it short.
    server.on("login/idcheck", [](const SdkServerRequest&) { return SdkReply::none(); });
    Outcome o;
    auto started = std::chrono::steady_clock::now();
    post(*NetWorkManager::sharedInstance(), server.apiRoot() + "login/idcheck", {}, o);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(o.failures, 1);
    EXPECT_EQ(o.error->code(), urlLoading::timedOut);
    // Only the lower limit is checked, with half a second of tolerance; a slow machine may take
    // longer without failing the test.
    EXPECT_GE(waited, 9.5) << "the transport's time-out is ten seconds";
}

TEST_F(LoopbackSdkServerTest, ConnectionTimeOutIsEnforcedByLibcurl) {
    // The reply is due after 5 seconds and the request allows 0.5, so a time-out that was ignored
    // would show up as a success.
    server.on("slow", [](const SdkServerRequest&) { return SdkReply::json(Value(Dictionary{})).after(5); });
    struct Delegate : platform::net::ConnectionDelegate {
        Outcome* o;
        void connectionFinished(platform::net::Connection&) override { ++o->successes; }
        void connectionFailed(platform::net::Connection&, const platform::Error& e) override {
            ++o->failures;
            o->error = e;
        }
    };
    Outcome o;
    auto delegate = std::make_shared<Delegate>();
    // The pointer must be set before the connection starts, since both callbacks write through it.
    // The outcome is declared before the delegate and so is destroyed after it.
    delegate->o = &o;
    platform::net::Request request(server.apiRoot() + "slow");
    request.setMethod("POST");
    request.setTimeout(0.5);
    platform::net::Connection::start(request, delegate);
    waitFor(o);
    ASSERT_EQ(o.failures, 1);
    EXPECT_EQ(o.error->code(), urlLoading::timedOut);
}

TEST_F(LoopbackSdkServerTest, HttpClientPostsFormFieldsAndReadsJson) {
    // The handler echoes the fields it parsed, so the reply alone proves both directions: "a b"
    // must come back with its space intact.
    server.on("Sdkmsg/indexios", [](const SdkServerRequest& r) {
        return SdkReply::json(Value(Dictionary{{"code", "1"}, {"got", Value(*r.fields)}}));
    });
    server.on("Alipayapp/apppayios",
              [](const SdkServerRequest&) { return SdkReply::html(502, "<html>bad gateway</html>"); });
    Outcome ok, bad;
    // Makes a success and failure pair bound to one outcome. The lambdas capture a reference
    // parameter, so they refer to the caller's object and stay valid after this helper returns.
    auto record = [](Outcome& o) {
        return std::make_pair(
            [&o](const std::optional<Value>& r) {
                ++o.successes;
                o.reply = r;
            },
            [&o](const platform::Error& e) {
                ++o.failures;
                o.error = e;
            });
    };
    auto [okSuccess, okFailure] = record(ok);
    platform::kit::HttpClient::postForm(server.apiRoot() + "Sdkmsg/indexios", {{"z", "a b"}, {"b", "ch"}},
                                        okSuccess, okFailure);
    waitFor(ok);
    EXPECT_EQ(ok.reply,
              Value(Dictionary{{"code", "1"}, {"got", Value(Dictionary{{"z", "a b"}, {"b", "ch"}})}}));

    auto [badSuccess, badFailure] = record(bad);
    platform::kit::HttpClient::postForm(server.apiRoot() + "Alipayapp/apppayios", {}, badSuccess, badFailure);
    waitFor(bad);
    // Unlike the SDK transport above, which reports a 500 page as success with nothing, this
    // client sends a 502 page to the failure callback.
    EXPECT_EQ(bad.failures, 1);
}
