// The aggregation transport over real HTTP on loopback (libcurl backend): a small server of the
// test's own on 127.0.0.1, a port nobody listens on, and a port that accepts but never answers.
// Each case ends in the transport's texts; the raw completion runs off the main queue and the
// request layer hands the outcome to the main queue.

#include "adapter/AggregationAPI.h"
#include "adapter/AggregationSign.h"
#include "adapter/TBJHNetworkManager.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Scheduler.h"
#include "platform/kit/ErrorToast.h"
#include "platform/net/Backend.h"
#include "platform/net/CurlBackend.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/stage/RealTimeWait.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// A socket on 127.0.0.1 with an ephemeral port; listening (connections are accepted by the
// system and then left unanswered) or closed again (nothing listens: connections are refused).
class RawPort {
public:
    // The zeroed address leaves the port at 0, which asks the system to pick a free one.
    // getsockname then overwrites the same struct with the port really bound, so it has to run
    // after bind and before the socket is closed.
    explicit RawPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback port";
        port_ = ntohs(address.sin_port);
        if (listening) {
            // Listening without ever calling accept is enough for a client to connect: the system
            // completes the handshake and queues up to about 8 connections, so the client sends
            // its request and then waits.
            if (::listen(fd_, 8) != 0)
                ADD_FAILURE() << "cannot listen";
        } else {
            ::close(fd_);
            // Marks the descriptor as gone, so that the destructor does not close the same number
            // again after the system may have reused it.
            fd_ = -1;
        }
    }
    ~RawPort() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would hold the same descriptor and close it a second time.
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// What the server saw of one request. All three texts stay empty for a path that was never posted
// to.
struct Received {
    std::string body;
    std::string contentType;
    std::string contentLength;
};

// The test's own loopback server: each path answers a fixed status, type and body, and the last
// request of each path is kept.
class TinyServer {
public:
    // Registers a POST route, so it must come before the request is sent. The handler captures its
    // arguments by value because it runs later on a server thread, when the caller's strings may
    // be gone.
    void answer(const std::string& path, int status, const std::string& type, const std::string& body) {
        http_.Post(path,
                   [this, path, status, type, body](const httplib::Request& req, httplib::Response& res) {
                       {
                           // The handler writes on a server thread while the test reads through
                           // received(), so both take the mutex. The block releases it before the
                           // response is filled in.
                           std::lock_guard lock(mutex_);
                           received_[path] = {req.body, req.get_header_value("Content-Type"),
                                              req.get_header_value("Content-Length")};
                       }
                       res.status = status;
                       res.set_content(body, type);
                   });
    }
    bool start() {
        // One request per connection, so that stopping does not wait for an idle keep-alive.
        http_.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so port_ is known to url() and base() as soon
        // as start() returns. A failed bind gives a port that is not positive.
        port_ = http_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            return false;
        // listen_after_bind blocks until stop() is called, hence a thread of its own.
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // Polls up to 5000 times with a 1 ms sleep, so start() gives up after roughly five seconds
        // or a little more, and the result tells whether the server came up.
        for (int i = 0; i < 5000 && !http_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return http_.is_running();
    }
    void stop() {
        // Stopping makes the listening call return, which lets the join finish. The joinable check
        // covers a start() that failed before creating the thread, where join would throw.
        http_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    Received received(const std::string& path) {
        std::lock_guard lock(mutex_);
        // Indexing creates an empty entry for an unknown path. The result is copied while the lock
        // is held, so the caller can read it freely.
        return received_[path];
    }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, Received> received_;
};

// Filled by a callback on another thread. The callbacks raise calls last, so a waiter that sees it
// above 0 also sees the other fields complete. onMain starts as true, so a false value proves that
// a callback ran off the main thread.
struct Outcome {
    std::atomic<int> calls{0};
    std::optional<Value> reply;
    std::string error;
    bool onMain = true;
};

// Runs the transport through libcurl instead of a scripted network, with a key window and an
// application delegate in place for toasts. The server starts on a fresh port for each test, and
// routes are added by the tests themselves.
class LoopbackTransportTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());
        platform::DeviceInfo::overrideOsVersion("12");
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->makeKeyAndVisible();
        auto delegate = std::make_shared<platform::ApplicationDelegate>();
        delegate->setWindow(window_);
        platform::Application::shared()->setDelegate(delegate);
        ASSERT_TRUE(server_.start());
    }
    void TearDown() override {
        // The server is stopped and joined first, then the curl backend is taken out before the
        // base class tears down.
        server_.stop();
        platform::net::Backend::install(nullptr);
        ClockTest::TearDown();
    }

    // Posts and waits (bounded) for the one callback; the callbacks themselves run off the main
    // queue, so nothing needs the main queue to turn meanwhile.
    static void post(Outcome& o, const std::string& url, const Dictionary& fields = {{"k", "v"}}) {
        // Both callbacks write to the caller's Outcome by reference, so it has to outlive the
        // request. If neither comes within the bound, calls stays 0 and the test's ASSERT_EQ stops
        // it there.
        TBJHNetworkManager::PostWithURL(
            url, fields,
            [&o](const std::optional<Value>& reply) {
                o.reply = reply;
                o.onMain = platform::Scheduler::main().isMainThread();
                ++o.calls;
            },
            [&o](const std::string& error) {
                o.error = error;
                o.onMain = platform::Scheduler::main().isMainThread();
                ++o.calls;
            });
        // The empty second argument means nothing is run between checks, in contrast to the role
        // report test, which has to turn the main queue.
        stage::waitUntil([&o] { return o.calls > 0; }, {});
        platform::testkit::runDue(); // the toast, if any
    }
    static std::string toastText() {
        auto toast = platform::ErrorToast::current();
        return toast ? toast->label()->text() : "";
    }

    TinyServer server_;
    std::shared_ptr<platform::Window> window_;
};

} // namespace

TEST_F(LoopbackTransportTest, AServerErrorWithAJsonBodyIsHandedOnAsTheReply) {
    // The status is 500 on purpose: the readable JSON body decides the outcome, so the reply
    // callback gets it and no toast appears.
    server_.answer("/order/index", 500, "application/json", R"({"code":500,"msg":"订单重复"})");
    Outcome o;
    post(o, server_.url("/order/index"), {{"good_name", "60 钻石&礼包"}, {"money", "6"}});
    ASSERT_EQ(o.calls, 1);
    EXPECT_EQ(o.reply, Value(Dictionary{{"code", 500}, {"msg", "订单重复"}}));
    EXPECT_EQ(o.error, "");
    EXPECT_FALSE(o.onMain);
    EXPECT_EQ(toastText(), "");

    const auto received = server_.received("/order/index");
    // Shows the form encoding: a space becomes "+", the "&" inside the name becomes %26 so it
    // cannot split the field, and Chinese text is percent-encoded as UTF-8. Every pair ends in
    // "&", the last one included.
    EXPECT_EQ(received.body, "good_name=60+%E9%92%BB%E7%9F%B3%26%E7%A4%BC%E5%8C%85&money=6&");
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(received.contentLength, std::to_string(received.body.size()));
}

TEST_F(LoopbackTransportTest, ABodyThatIsNotJsonGivesTheReplyNothing) {
    server_.answer("/init", 502, "text/html", "<html><body>Bad Gateway</body></html>");
    Outcome o;
    post(o, server_.url("/init"));
    ASSERT_EQ(o.calls, 1);
    // One call with an empty reply and no error text: an unreadable body still counts as an
    // answer, not as a failed connection.
    EXPECT_EQ(o.reply, std::nullopt);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(toastText(), "");
}

TEST_F(LoopbackTransportTest, ARefusedConnectionFailsWithTheConnectText) {
    RawPort closed(false);
    Outcome o;
    post(o, closed.url("/login/index"));
    ASSERT_EQ(o.calls, 1);
    EXPECT_EQ(o.reply, std::nullopt);
    // The same text reaches the failure callback and the toast.
    EXPECT_EQ(o.error, "服务器连接失败！");
    EXPECT_FALSE(o.onMain);
    EXPECT_EQ(toastText(), "服务器连接失败！");
}

TEST_F(LoopbackTransportTest, ASilentServerTimesOutWithTheTimeOutText) {
    // Must stay alive until post returns, since its destructor closes the port and would end the
    // silence being tested.
    RawPort silent(true);
    const auto started = std::chrono::steady_clock::now();
    Outcome o;
    post(o, silent.url("/role/index"));
    ASSERT_EQ(o.calls, 1);
    EXPECT_EQ(o.error, "网络请求超时，请稍后重试！");
    EXPECT_EQ(toastText(), "网络请求超时，请稍后重试！");
    // The request's own time-out ended it, not the test's bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST_F(LoopbackTransportTest, TheRoleReportArrivesSignedAndItsReplyReachesTheMainQueue) {
    platform::testkit::TempAppEnvironment env;
    env.writeSettings({{"AggregationServerBaseURL", server_.base()},
                       {"AggregationSignKey", kKey},
                       {"AggregationPlatformId", "256"}});
    platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());
    // Every random draw is 0, which makes the random field come out as 10000 and the signature
    // predictable below.
    platform::RandomSource::setSource([](std::int64_t, std::int64_t) { return 0; });
    platform::testkit::LogCapture log;
    server_.answer("/role/index", 200, "application/json",
                   R"({"code":"200","msg":"","data":{"role_id":"R-100"}})");

    const Value role = Dictionary{{"super_user_id", "9"}, {"service_id", "1"},   {"service_name", "一区"},
                                  {"role_id", "r-7"},     {"role_name", "角色"}, {"role_level", "12"}};
    // Set last in the callback, so reply and onMain are complete once it reads true. Here onMain
    // starts as false, the opposite of Outcome, because this test expects the main thread.
    std::atomic<bool> done{false};
    std::optional<AdapterReply> reply;
    bool onMain = false;
    AggregationAPI::roleIndex(RoleIndexRequest::fromRole(&role, std::string("778")),
                              [&](const AdapterReply& r) {
                                  reply = r;
                                  onMain = platform::Scheduler::main().isMainThread();
                                  done = true;
                              });
    // The request layer delivers its reply through the main queue, so the queue has to be run
    // while waiting or the callback would never come.
    stage::waitUntil([&] { return done.load(); }, [] { platform::testkit::runDue(); });
    // Restored before the first ASSERT, which could leave the test early and let the fixed source
    // leak into later tests.
    platform::RandomSource::setSource({});

    ASSERT_TRUE(reply);
    EXPECT_TRUE(onMain);
    // The code arrives as the text "200", not a number, and still counts as accepted.
    EXPECT_TRUE(reply->isAccepted());
    EXPECT_EQ(reply->dataText("role_id"), "R-100");
    const std::string body = server_.received("/role/index").body;
    // Recomputes the signature from the values sent: user 9, game 778, service 1 and the fixed
    // random 10000.
    const std::string sign = AggregationSign::roleSign("9", "778", "1", "10000");
    EXPECT_NE(body.find("sign=" + sign + "&"), std::string::npos) << body;
    EXPECT_NE(body.find("random=10000&"), std::string::npos) << body;
    EXPECT_TRUE(log.contains("R-100"));
    // The log shows the reply's role id but must not contain the signature.
    EXPECT_TRUE(log.never(sign));
}
