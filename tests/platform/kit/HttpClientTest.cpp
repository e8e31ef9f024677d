// The kit's HTTP client on the scripted backend: the form body, which replies count as network
// failures, and callbacks on the main queue.

#include "platform/kit/HttpClient.h"

#include "platform/foundation/Scheduler.h"
#include "platform/net/Session.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/net/NetworkScript.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::kit::HttpClient;

namespace {

// Counts the calls instead of keeping a flag, so a callback that runs twice, or both callbacks
// running, shows up.
struct Outcome {
    int successes = 0;
    int failures = 0;
    bool onMain = false;
    std::optional<Value> reply;
    std::optional<Error> error;
};

class HttpClientTest : public testkit::ClockTest {
protected:
    testkit::NetworkScript net;

    // Both callbacks write into the caller's Outcome by reference, so it has to live until the
    // request has been settled.
    void send(Outcome& o, const Dictionary& fields = {}) {
        HttpClient::postForm(
            "http://sdk.test/sdkapi/Sdkmsg/indexios", fields,
            [&o](const std::optional<Value>& r) {
                ++o.successes;
                o.reply = r;
                o.onMain = Scheduler::main().isMainThread();
            },
            [&o](const Error& e) {
                ++o.failures;
                o.error = e;
                o.onMain = Scheduler::main().isMainThread();
            });
    }
    // The session completes on its queue, which then posts to the main queue.
    void settle() {
        // The order matters: draining the session's queue is what posts the callback, and runDue
        // then runs it. The other way round the callback would still be waiting.
        net::Session::shared()->delegateQueue().drain();
        testkit::runDue();
    }
};

} // namespace

TEST_F(HttpClientTest, PostsFormEncodedTextFields) {
    Outcome o;
    send(o, {{"z", "a b&c=d+é"}, {"b", 4}, {"c", ""}});
    // Read without settling: the request must be recorded by the time send returns.
    auto request = net.lastRequest();
    EXPECT_EQ(request.method(), "POST");
    EXPECT_EQ(request.headers().get("Content-Type"), "application/x-www-form-urlencoded");
    // Fields come out sorted by name, not in the order given, and the number 4 is sent as text. In
    // values a blank becomes '+', so a real plus must be escaped as %2B; é is escaped as its two
    // UTF-8 bytes.
    EXPECT_EQ(net.bodyText(0), "b=4&c=&z=a+b%26c%3Dd%2B%C3%A9");
    EXPECT_EQ(request.timeout(), HttpClient::defaultTimeout);
}

TEST_F(HttpClientTest, RepliesAndWhatTheyBecome) {
    struct Case {
        const char* name;
        int status;
        const char* contentType;
        const char* body;
        bool succeeds;
        std::optional<Value> reply;
    };
    // Success needs a status from 200 to 299 and a body that parses under a JSON content type;
    // parameters such as a charset do not matter. An empty body is the exception: it succeeds even
    // as text/html, with no reply value.
    const std::vector<Case> cases = {
        {"json", 200, "application/json", R"({"code":"1"})", true, Value(Dictionary{{"code", "1"}})},
        {"text/json with charset", 201, "text/json; charset=utf-8", "[1]", true, Value(Array{1})},
        {"text/javascript", 299, "text/javascript", "{}", true, Value(Dictionary{})},
        {"empty body", 200, "text/html", "", true, std::nullopt},
        {"status 500 with json", 500, "application/json", R"({"code":"1"})", false, std::nullopt},
        {"status 302", 302, "application/json", "{}", false, std::nullopt},
        {"html page", 200, "text/html", "<html></html>", false, std::nullopt},
        {"no content type", 200, "", "{}", false, std::nullopt},
        {"broken json", 200, "application/json", "{oops", false, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh Outcome for each case keeps the counts at 0 or 1.
        Outcome o;
        send(o);
        net.replyText(net.last(), c.status, c.contentType, c.body);
        settle();
        EXPECT_EQ(o.successes, c.succeeds ? 1 : 0) << c.name;
        EXPECT_EQ(o.failures, c.succeeds ? 0 : 1) << c.name;
        // In failing cases this also confirms that no parsed body was delivered, even for status
        // 500 with valid JSON.
        EXPECT_EQ(o.reply, c.reply) << c.name;
        EXPECT_TRUE(o.onMain) << c.name;
    }
}

TEST_F(HttpClientTest, NetworkFailureReachesFailureOnTheMainQueue) {
    Outcome o;
    send(o);
    net.fail(net.last(), urlLoading::timedOut);
    // Only half of settle is done here, to show that the failure is handed over to the main queue
    // and not reported from the session's queue.
    net::Session::shared()->delegateQueue().drain();
    EXPECT_EQ(o.failures, 0) << "not before the main queue runs";
    testkit::runDue();
    // Stops the test if no failure came, because the error read below would then be empty.
    ASSERT_EQ(o.failures, 1);
    EXPECT_TRUE(o.onMain);
    EXPECT_EQ(o.error->code(), urlLoading::timedOut);
}
