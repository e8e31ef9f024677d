// Connections on the scripted backend: delegate events in order on the main scheduler, several
// in flight, cancelling, and who keeps whom alive.

#include "platform/net/Connection.h"

#include "platform/testkit/Clock.h"
#include "platform/testkit/net/NetworkScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::net;

namespace {

// Turns each callback into a short string, so one vector comparison checks both which events came
// and their order. The number is part of the entry: status 201 is recorded as "response 201",
// error code -1005 as "failed -1005".
class RecordingDelegate : public ConnectionDelegate {
public:
    std::vector<std::string> events;
    std::string body;
    std::optional<Error> error;
    // Runs after the response has been recorded, so a test can act on the connection from inside
    // the callback. Left empty, it is skipped.
    std::function<void(Connection&)> onResponse;

    void connectionReceivedResponse(Connection& c, const Response& r) override {
        events.emplace_back("response " + std::to_string(r.status()));
        if (onResponse)
            onResponse(c);
    }
    void connectionReceivedData(Connection&, const Bytes& piece) override {
        events.emplace_back("data");
        // The pieces are joined here while events gets one entry for each: "ab" and "cd" give the
        // body "abcd" and two "data" entries.
        body.append(piece.begin(), piece.end());
    }
    void connectionFinished(Connection&) override { events.emplace_back("finished"); }
    void connectionFailed(Connection&, const Error& e) override {
        events.emplace_back("failed " + std::to_string(e.code()));
        error = e;
    }
};

class ConnectionTest : public testkit::ClockTest {
protected:
    testkit::NetworkScript net;
};

// Equal arguments build equal requests, so a test can call this a second time to get the value it
// expects the backend to have seen.
Request post(const std::string& url) {
    Request r(url);
    r.setMethod("POST");
    r.setBody(std::string_view("body"));
    // The time-out test steps the clock to either side of these five seconds.
    r.setTimeout(5);
    return r;
}

} // namespace

TEST_F(ConnectionTest, EventsReachTheDelegateInOrderOnTheMainScheduler) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto connection = Connection::start(post("http://host.test/a"), delegate);
    EXPECT_EQ(connection->className(), "Connection");
    EXPECT_EQ(net.lastRequest(), post("http://host.test/a"));

    // The backend calls up to finish() only queue events; the delegate hears nothing until
    // runDue() runs the main scheduler.
    net.backend().respond(net.last(), 201, {{"Content-Type", "text/plain"}});
    net.backend().sendData(net.last(), std::string_view("ab"));
    net.backend().sendData(net.last(), std::string_view("cd"));
    net.backend().finish(net.last());
    EXPECT_TRUE(delegate->events.empty()) << "events wait for the main scheduler";

    testkit::runDue();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 201", "data", "data", "finished"}));
    EXPECT_EQ(delegate->body, "abcd");
    EXPECT_FALSE(connection->isRunning());
}

TEST_F(ConnectionTest, SeveralInFlightEachReachTheirOwnDelegate) {
    auto a = std::make_shared<RecordingDelegate>();
    auto b = std::make_shared<RecordingDelegate>();
    // The returned pointer is dropped at once, so the connection has to stay alive by itself until
    // its outcome is delivered.
    Connection::start(post("http://host.test/a"), a);
    Connection::start(post("http://host.test/b"), b);
    // The second connection is answered before the first, so matching replies to delegates by
    // starting order would be caught.
    net.replyText(*net.pending("/b"), 200, "text/plain", "for b");
    net.fail(*net.pending("/a"), urlLoading::connectionLost);
    testkit::runDue();

    EXPECT_EQ(a->events, (std::vector<std::string>{"failed -1005"}));
    EXPECT_EQ(b->body, "for b");
    // The error names the address that failed, which tells the two connections apart even where
    // their codes are the same.
    EXPECT_EQ(a->error->userInfo().at(std::string(failingUrlKey)), Value("http://host.test/a"));
}

TEST_F(ConnectionTest, TimeOutRunsOutOnTheVirtualClock) {
    auto delegate = std::make_shared<RecordingDelegate>();
    Connection::start(post("http://host.test/slow"), delegate);
    // A response alone does not end the wait: without finish() the time limit still applies.
    net.backend().respond(net.last(), 200);
    testkit::advance(4.9);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200"}));
    // 4.9 + 0.2 = 5.1 seconds, just past the limit of 5. The earlier response stays recorded and
    // the failure follows it.
    testkit::advance(0.2);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200", "failed -1001"}));
}

TEST_F(ConnectionTest, CancelledConnectionTellsNothingMore) {
    auto delegate = std::make_shared<RecordingDelegate>();
    // Cancels from within the delegate's own callback, while the data event is already queued
    // behind the response.
    delegate->onResponse = [](Connection& c) { c.cancel(); };
    // The comma operator starts the connection first, drops the returned pointer and then yields
    // the id of the request just made.
    auto id = (Connection::start(post("http://host.test/a"), delegate), net.last());
    net.backend().respond(id, 200);
    net.backend().sendData(id, std::string_view("late"));
    testkit::runDue();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200"}));
    EXPECT_FALSE(net.isPending(id));
}

TEST_F(ConnectionTest, ItKeepsItselfAndItsDelegateOnlyWhileRunning) {
    auto delegate = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> weakDelegate = delegate;
    // Only weak pointers are held from here on, so whatever is still alive after the reset below
    // is kept by the running connection.
    std::weak_ptr<Connection> weakConnection = Connection::start(post("http://host.test/a"), delegate);
    delegate.reset();
    EXPECT_FALSE(weakConnection.expired());
    EXPECT_FALSE(weakDelegate.expired());

    // A full reply ends the connection. Once its events have been delivered, both objects must be
    // gone, or each finished request would leak its delegate.
    net.replyText(net.last(), 200, "", "x");
    testkit::runDue();
    EXPECT_TRUE(weakConnection.expired());
    EXPECT_TRUE(weakDelegate.expired());
}

TEST_F(ConnectionTest, UrlsThatAreNotHttpFailAsUnsupported) {
    // Covers other schemes, a missing scheme, an empty string, a missing host and a space in the
    // host.
    for (std::string url :
         {"ftp://host.test/file", "file:///etc/passwd", "login/dologin", "", "http://", "http://bad host/"}) {
        auto delegate = std::make_shared<RecordingDelegate>();
        Connection::start(post(url), delegate);
        // Even a failure known at once goes through the scheduler, so a caller gets the result of
        // start() before its delegate is called.
        EXPECT_TRUE(delegate->events.empty()) << "never synchronously: " << url;
        testkit::runDue();
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"failed -1002"})) << url;
    }
    EXPECT_EQ(net.count(), 0u) << "nothing reaches the backend";
}
