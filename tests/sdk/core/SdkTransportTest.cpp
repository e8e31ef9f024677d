// NetWorkManager and DMNNetTool on the scripted backend: request shape, replies in pieces and out
// of order, error pages, time-outs, banners, and that no body reaches the log.

#include "sdk/core/DMNNetTool.h"
#include "sdk/core/GzipCodec.h"
#include "sdk/core/NSMutableDictionary+HTTP.h"
#include "sdk/core/NetWorkManager.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/net/NetworkScript.h"
#include "tests/sdk/core/CodedBodies.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Bytes;
using platform::Dictionary;
using platform::Value;
namespace urlLoading = platform::urlLoading;

namespace {

// Joined in front of the relative path by post(). UnsupportedUrlFails passes a path without it,
// which leaves an address with no scheme or host.
const std::string apiRoot = "http://sdk.test/sdkapi/";
// Both banners have to match the logged text character for character; the time-out test compares
// the failure banner as a whole line, so even the number of asterisks counts.
const char* startBanner = "*********************请求开始*********************";
const char* failureBanner = "***********************请求失败**************";

// What one request's callbacks saw.
struct Outcome {
    // Counts instead of flags, so a callback that runs twice for one request shows up as 2.
    int successes = 0;
    int failures = 0;
    std::optional<Value> reply;
    std::optional<platform::Error> error;

    // The returned callback holds a plain pointer to this Outcome. The object must stay alive and
    // at the same address until the request has ended or the callback can no longer run.
    SdkTransport::Success onSuccess() {
        return [this](const std::optional<Value>& r) {
            ++successes;
            reply = r;
        };
    }
    SdkTransport::Failure onFailure() {
        return [this](const platform::Error& e) {
            ++failures;
            error = e;
        };
    }
};

class SdkTransportTest : public platform::testkit::ClockTest {
protected:
    platform::testkit::NetworkScript net;
    platform::testkit::LogCapture log;

    // Takes the base class, so the same helper drives both NetWorkManager and DMNNetTool. The
    // Outcome is captured by address, so pass a named local, one for each request.
    void post(SdkTransport& transport, const std::string& path, const Dictionary& fields, Outcome& outcome) {
        transport.POST(apiRoot + path, fields, outcome.onSuccess(), outcome.onFailure());
    }
    // Scripts the reply and then runs the work that is due, so a test can read its Outcome on the
    // next line. The content type is "text/html" for coded, compressed and HTML bodies alike; the
    // body format depends on the transport under test.
    void answer(platform::net::TransferId id, int status, const Bytes& body) {
        net.reply(id, status, "text/html", body);
        platform::testkit::runDue();
    }
};

// The reply format NetWorkManager decodes. DMNNetTool expects codedbodies::gzipJson instead, so
// the two helpers cannot be swapped.
Bytes coded(const Value& reply) {
    return codedbodies::codedReply(reply);
}

} // namespace

TEST_F(SdkTransportTest, RequestIsACodedPostWithTenSecondTimeout) {
    Outcome outcome;
    // Texts and a number together, so the comparison of the decoded body below covers both kinds
    // of value.
    Dictionary fields{{"z", "player"}, {"b", "s3cret"}, {"c", 4}};
    post(*NetWorkManager::sharedInstance(), "login/dologin", fields, outcome);

    ASSERT_EQ(net.count(), 1u);
    auto request = net.lastRequest();
    EXPECT_EQ(request.url(), apiRoot + "login/dologin");
    EXPECT_EQ(request.method(), "POST");
    EXPECT_EQ(request.headers().get("Content-Type"), "text/html");
    // TimeOutAfterTenSecondsReachesFailureAfterTheTwoLogLines depends on this limit: its steps of
    // 9.9 and 0.2 seconds lie on either side of 10.
    EXPECT_EQ(request.timeout(), 10.0);
    EXPECT_EQ(request.cachePolicy(), platform::net::CachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_EQ(codedbodies::decodeRequest(request.body()), Value(fields));
    EXPECT_EQ(outcome.successes + outcome.failures, 0) << "nothing is called before the reply";
}

TEST_F(SdkTransportTest, ReplyInSeveralPiecesIsDecodedOnce) {
    Outcome outcome;
    post(*NetWorkManager::sharedInstance(), "login/dologin", {}, outcome);
    Value reply(Dictionary{{"z", "1"}, {"msg", std::string(300, 'm')}});
    // A coded body can only be decoded whole. One success, no failure and an equal reply together
    // show that the pieces were joined first and that no piece triggered a callback of its own.
    net.replyInPieces(net.last(), 200, "text/html", coded(reply), 7);
    platform::testkit::runDue();

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.reply, reply);
    // The shared manager outlives a single request, so a finished one has to leave its pending
    // table.
    EXPECT_EQ(NetWorkManager::sharedInstance()->pendingCount(), 0u);
}

TEST_F(SdkTransportTest, TwoRequestsAnsweredInReverseOrderReachTheirOwnCallers) {
    Outcome first, second;
    auto transport = NetWorkManager::sharedInstance();
    post(*transport, "Ttbpay/getTTB", {}, first);
    post(*transport, "Ttbpay/getDJQ", {}, second);
    // Ids follow the order of sending, so index 0 is the getTTB request. Both are kept because the
    // test ends the second request before the first.
    auto firstId = net.id(0), secondId = net.id(1);

    // The "which" entry marks the owner: if replies were handed out in the order of sending, it
    // would turn up in first instead of second.
    answer(secondId, 200, coded(Dictionary{{"z", "1"}, {"which", "second"}}));
    EXPECT_EQ(first.successes, 0);
    EXPECT_EQ(second.reply, Value(Dictionary{{"z", "1"}, {"which", "second"}}));

    // The older request ends in the other way, with a connection error. The checks on second
    // afterwards show that this late failure did not touch a request that was already complete.
    net.fail(firstId, urlLoading::cannotConnectToHost);
    platform::testkit::runDue();
    EXPECT_EQ(first.failures, 1);
    EXPECT_EQ(first.error->code(), urlLoading::cannotConnectToHost);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(second.failures, 0);
}

// Failure is kept for connection errors. An HTTP error status or a body that gives no value still
// counts as success, with an empty optional, so a caller has to test the reply before using it.
TEST_F(SdkTransportTest, ErrorPagesAndEmptyRepliesReachSuccessWithNothing) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"HTTP 500 with an HTML page", 500, "<html><body>Internal Server Error</body></html>"},
        {"no body", 200, ""},
        {"404 with no body", 404, ""},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        post(*NetWorkManager::sharedInstance(), "login/dologin", {}, outcome);
        answer(net.last(), c.status, Bytes(c.body.begin(), c.body.end()));
        EXPECT_EQ(outcome.successes, 1) << c.name;
        EXPECT_EQ(outcome.failures, 0) << c.name;
        EXPECT_FALSE(outcome.reply) << c.name;
    }
    // Checked once for all three cases. The second line sets the transports apart: NetWorkManager
    // stays silent about a body it cannot read, while DMNNetTool logs that text for an empty
    // reply, as SecondTransportRepliesAreGzipJson expects.
    EXPECT_TRUE(log.contains(startBanner));
    EXPECT_TRUE(log.never("JSON序列化失败"));
}

TEST_F(SdkTransportTest, TimeOutAfterTenSecondsReachesFailureAfterTheTwoLogLines) {
    Outcome outcome;
    std::vector<std::string> linesAtFailure;
    // Calls POST directly because the failure callback must also copy the log at the moment it
    // runs; lines read after the call could include some written later.
    NetWorkManager::sharedInstance()->POST(apiRoot + "login/dologin", {}, outcome.onSuccess(),
                                           [&](const platform::Error& e) {
                                               outcome.onFailure()(e);
                                               linesAtFailure = log.lines();
                                           });

    // 9.9 seconds is still inside the limit and nothing may be called; another 0.2 makes 10.1,
    // just past it.
    platform::testkit::advance(9.9);
    EXPECT_EQ(outcome.failures, 0);
    platform::testkit::advance(0.2);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.error->code(), urlLoading::timedOut);
    // Two lines in all means the start banner is not written for a request that times out before
    // any reply.
    ASSERT_EQ(linesAtFailure.size(), 2u);
    EXPECT_EQ(linesAtFailure[0], failureBanner);
    // rfind with position 0 can only match at the beginning, so this is a "starts with" test. The
    // next line looks for the numeric code of the time-out in the same text.
    EXPECT_EQ(linesAtFailure[1].rfind("失败信息: ", 0), 0u);
    EXPECT_NE(linesAtFailure[1].find("-1001"), std::string::npos);

    // The request has been dropped: a late answer calls nothing.
    answer(net.last(), 200, coded(Dictionary{{"z", "1"}}));
    EXPECT_EQ(outcome.successes, 0);
}

// The password goes out in the request and comes back in the reply, and a second request ends in a
// connection error, so sending, success and failure are all covered by one log.
TEST_F(SdkTransportTest, NoBodyIsEverLogged) {
    Outcome outcome;
    Dictionary fields;
    HTTP::setObjectForField(fields, Value("hunter2-password"), "b");
    post(*NetWorkManager::sharedInstance(), "login/dologin", fields, outcome);
    Value reply(Dictionary{{"z", "0"}, {"b", "hunter2-password"}});
    answer(net.last(), 200, coded(reply));
    Outcome failed;
    post(*NetWorkManager::sharedInstance(), "login/dologin", fields, failed);
    net.fail(net.last(), urlLoading::connectionLost);
    platform::testkit::runDue();

    // Makes sure the reply really was decoded; otherwise a silent log would prove nothing.
    ASSERT_EQ(outcome.reply, reply);
    EXPECT_TRUE(log.never("hunter2"));
    // The body could also appear in the log as base64. Twelve characters stand for the first nine
    // bytes of the JSON, so even a shortened line would be noticed.
    std::string base64 = platform::base64::encode(*platform::json::write(Value(fields)));
    EXPECT_TRUE(log.never(base64.substr(0, 12)));
}

TEST_F(SdkTransportTest, SecondTransportRepliesAreGzipJson) {
    Outcome outcome;
    post(*DMNNetTool::sharedInstance(), "login/iosxiaohao", {{"z", "player"}}, outcome);
    Value reply(Dictionary{{"code", "1"}, {"data", platform::Array{Dictionary{{"username", "sub1"}}}}});
    answer(net.last(), 200, codedbodies::gzipJson(reply));
    EXPECT_EQ(outcome.reply, reply);
    // Must come before the next post, since lastRequest() would then return the empty one.
    // Requests are coded as for NetWorkManager; the transports differ in the replies they read.
    EXPECT_EQ(codedbodies::decodeRequest(net.lastRequest().body()), Value(Dictionary{{"z", "player"}}));

    Outcome empty;
    post(*DMNNetTool::sharedInstance(), "login/iosxiaohao", {}, empty);
    answer(net.last(), 200, {});
    // An empty body is no failure here either: success runs with nothing, and the problem is only
    // logged.
    EXPECT_EQ(empty.successes, 1);
    EXPECT_FALSE(empty.reply);
    EXPECT_TRUE(log.contains("JSON序列化失败----"));
}

TEST_F(SdkTransportTest, SharedInstancesLiveUntilDroppedAndInFlightRequestsStillComplete) {
    auto manager = NetWorkManager::sharedInstance();
    EXPECT_EQ(manager, NetWorkManager::sharedInstance());
    EXPECT_EQ(manager->className(), "NetWorkManager");
    EXPECT_EQ(DMNNetTool::sharedInstance()->className(), "DMNNetTool");

    Outcome outcome;
    post(*manager, "login/logout", {}, outcome);
    // A weak pointer lets the test watch the old manager without keeping it alive. The strong one
    // is reset before distroyInstance(), so only the running request can still hold it.
    std::weak_ptr<NetWorkManager> old = manager;
    manager.reset();
    NetWorkManager::distroyInstance();
    // The old manager is still alive here, so the new one cannot have been given the same address
    // and the comparison is meaningful.
    EXPECT_NE(NetWorkManager::sharedInstance(), old.lock());
    EXPECT_FALSE(old.expired()) << "its connection keeps it while the request runs";

    answer(net.last(), 200, coded(Dictionary{{"z", "1"}}));
    EXPECT_EQ(outcome.successes, 1);
    // Completing the request releases the last owner. If the manager and its request kept each
    // other alive, this would stay false.
    EXPECT_TRUE(old.expired());
}

// Calling an empty std::function throws, so each callback has to be tested before the call. The
// count at the end shows that both requests are still removed from the pending table, one after a
// reply and one after an error.
TEST_F(SdkTransportTest, MissingCallbacksAreSkipped) {
    NetWorkManager::sharedInstance()->POST(apiRoot + "login/logout", {}, nullptr, nullptr);
    answer(net.last(), 200, coded(Dictionary{{"z", "1"}}));
    NetWorkManager::sharedInstance()->POST(apiRoot + "login/logout", {}, nullptr, nullptr);
    net.fail(net.last(), urlLoading::timedOut);
    platform::testkit::runDue();
    EXPECT_EQ(NetWorkManager::sharedInstance()->pendingCount(), 0u);
}

TEST_F(SdkTransportTest, UnsupportedUrlFails) {
    Outcome outcome;
    NetWorkManager::sharedInstance()->POST("login/dologin", {}, outcome.onSuccess(), outcome.onFailure());
    // No reply is scripted: the transport reports the address error itself, through the same
    // failure callback as a connection error.
    platform::testkit::runDue();
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error->code(), urlLoading::unsupportedUrl);
}

// The four setters differ only when the value is missing: empty text, null, the number 0, or no
// change at all. The OP setter neither adds "d" nor clears the "keep" entry that was there before.
TEST(RequestFieldSetters, WhatAMissingValueBecomes) {
    Dictionary fields{{"keep", "old"}};
    HTTP::setObjectForField(fields, std::nullopt, "a");
    HTTP::setObjectForFKField(fields, std::nullopt, "b");
    HTTP::setObjectForTMField(fields, std::nullopt, "c");
    HTTP::setObjectForOPField(fields, std::nullopt, "d");
    HTTP::setObjectForOPField(fields, std::nullopt, "keep");
    EXPECT_EQ(fields, (Dictionary{{"keep", "old"}, {"a", ""}, {"b", nullptr}, {"c", 0}}));

    // With a value present, all four store it as given, whether text or number.
    Dictionary present;
    HTTP::setObjectForField(present, Value("x"), "a");
    HTTP::setObjectForFKField(present, Value(4), "b");
    HTTP::setObjectForTMField(present, Value("y"), "c");
    HTTP::setObjectForOPField(present, std::optional<std::string>("z"), "d");
    EXPECT_EQ(present, (Dictionary{{"a", "x"}, {"b", 4}, {"c", "y"}, {"d", "z"}}));
}

TEST_F(SdkTransportTest, MissingFieldValueIsSentAsEmptyText) {
    Outcome outcome;
    Dictionary fields;
    // An empty optional of text, as an unset setting would supply. The field is sent as "" and not
    // left out, so the key is in the body either way.
    HTTP::setObjectForField(fields, std::optional<std::string>(), "z");
    post(*NetWorkManager::sharedInstance(), "login/logout", fields, outcome);
    EXPECT_EQ(codedbodies::decodeRequest(net.lastRequest().body()), Value(Dictionary{{"z", ""}}));
}
