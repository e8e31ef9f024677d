// The server base seen from plain HTTP clients on loopback: routing, static folders, limits on
// bodies and on slow clients, summaries and log lines, and stopping with replies held.

#include "servers/base/LoopbackHttpServer.h"

#include "platform/testkit/TempFolder.h"
#include "tests/servers/base/RawHttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using servers::HttpReply;
using servers::HttpRequest;
using servers::HttpServerLimits;
using servers::LoopbackHttpServer;

namespace {

// Runs a real server on loopback and checks it through raw sockets. For the fixture's tests, SetUp
// passes small limits to startWith, which connects the log, registers the shared routes and starts
// listening. Each test then sends requests and compares the replies, and often the summaries or
// captured log lines, with what it expects. The log callback and the checking code share logLines,
// so both take logMutex.
class LoopbackHttpServerTest : public ::testing::Test {
protected:
    // Calling this again in a test swaps in a new server with the same routes, so the port must be
    // asked for again. Lines logged by the earlier server stay in logLines.
    void startWith(HttpServerLimits limits) {
        server = std::make_unique<LoopbackHttpServer>(limits);
        server->setLog([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        });
        server->handle("GET", "/hello", [](const HttpRequest& r) {
            return HttpReply::html(200, "<p>hello " + r.query + "</p>");
        });
        server->handle("POST", "/echo",
                       [](const HttpRequest& r) { return HttpReply::bytes(200, "text/plain", r.body); });
        server->handlePrefix("GET", "/api/", [](const HttpRequest& r) {
            return HttpReply::json(platform::Value(platform::Dictionary{{"path", r.path}}));
        });
        // Both prefixes match /api/deep/y and the shorter one is registered first, so the expected
        // "deep" shows that the longer prefix wins, whatever the order of registration.
        server->handlePrefix("GET", "/api/deep/",
                             [](const HttpRequest&) { return HttpReply::html(200, "deep"); });
        // The return type is spelled out because a body that only throws would be deduced as void.
        server->handle("GET", "/throws",
                       [](const HttpRequest&) -> HttpReply { throw std::runtime_error("boom"); });
        server->handle("GET", "/hold", [](const HttpRequest&) { return HttpReply::none(); });
        ASSERT_TRUE(server->start());
    }
    void SetUp() override {
        HttpServerLimits limits;
        // This is 65536 bytes, the number the 413 reply has to name.
        limits.maxBodyBytes = 64 * 1024;
        limits.requestSeconds = 1;
        limits.workers = 4;
        startWith(limits);
    }
    // Looks for a substring in the lines captured so far and does not wait for a line still to
    // come.
    bool logged(std::string_view text) {
        std::lock_guard lock(logMutex);
        for (const std::string& line : logLines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::unique_ptr<LoopbackHttpServer> server;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

} // namespace

TEST_F(LoopbackHttpServerTest, RoutesByMethodAndPath) {
    EXPECT_EQ(server->baseUrl(), "http://127.0.0.1:" + std::to_string(server->port()) + "/");
    struct Case {
        std::string method, target;
        int status;
        // Empty means the body is not compared, except for HEAD, where it must really be empty.
        std::string body;
    } cases[] = {
        {"GET", "/hello?a=1", 200, "<p>hello a=1</p>"},
        {"HEAD", "/hello", 200, ""},
        {"POST", "/echo", 200, "ping"},
        {"GET", "/api/x", 200, "{\"path\":\"/api/x\"}"},
        {"GET", "/api/deep/y", 200, "deep"},
        {"POST", "/hello", 405, ""},
        {"GET", "/echo", 405, ""},
        {"GET", "/nothing", 404, ""},
        {"GET", "/throws", 500, ""},
        {"DELETE", "/api/x", 405, ""},
    };
    for (const Case& c : cases) {
        auto reply =
            servertest::request(server->port(), c.method, c.target, c.method == "POST" ? "ping" : "");
        ASSERT_TRUE(reply) << c.method << " " << c.target;
        EXPECT_EQ(reply->status, c.status) << c.method << " " << c.target;
        if (!c.body.empty() || c.method == "HEAD") {
            EXPECT_EQ(reply->body, c.body) << c.method << " " << c.target;
        }
    }
    // HEAD reports the length GET would send: "<p>hello " is 9 characters, the query is empty and
    // "</p>" adds 4, so 13.
    EXPECT_EQ(servertest::request(server->port(), "HEAD", "/hello")->header("Content-Length"), "13");
    EXPECT_TRUE(logged("GET /throws 500 ")) << "the handler's failure is logged";
    EXPECT_TRUE(logged("boom"));
}

TEST_F(LoopbackHttpServerTest, ServesAFolderAndNothingOutsideIt) {
    platform::testkit::TempFolder folder("static");
    std::filesystem::create_directories(folder.path() + "/site/img");
    std::ofstream(folder.path() + "/site/index.html") << "<h1>game</h1>";
    std::ofstream(folder.path() + "/site/img/a.png") << "PNG";
    std::ofstream(folder.path() + "/site/.hidden") << "secret";
    std::ofstream(folder.path() + "/outside.txt") << "secret";
    // The link's own name lies inside the served folder and only its target lies outside, so
    // checking the requested path alone would not refuse it.
    std::filesystem::create_symlink(folder.path() + "/outside.txt", folder.path() + "/site/link.txt");
    server->serveFolder("/game/", folder.path() + "/site");

    auto index = servertest::get(server->port(), "/game/");
    EXPECT_EQ(index->status, 200);
    EXPECT_EQ(index->body, "<h1>game</h1>");
    EXPECT_EQ(index->header("Content-Type"), "text/html; charset=UTF-8");
    auto image = servertest::get(server->port(), "/game/img/a.png");
    EXPECT_EQ(image->header("Content-Type"), "image/png");
    // The raw client sends these targets as written, where a browser would collapse the dot
    // segments first. They cover plain and encoded "..", encoded backslashes, a dot file, the
    // link, a folder without an index, a missing file and a doubled slash.
    for (const char* target :
         {"/game/../outside.txt", "/game/%2e%2e/outside.txt", "/game/img/../../outside.txt", "/game/.hidden",
          "/game/link.txt", "/game/img", "/game/missing.js", "/game//etc/passwd",
          "/game/img%5c..%5c..%5coutside.txt"}) {
        auto reply = servertest::get(server->port(), target);
        ASSERT_TRUE(reply) << target;
        EXPECT_EQ(reply->status, 404) << target;
        EXPECT_EQ(reply->body.find("secret"), std::string::npos) << target;
    }
}

TEST_F(LoopbackHttpServerTest, BodiesOverTheCapGetAClear413AndAreNotKept) {
    const std::string big(200 * 1024, 'b');
    // A reply is returned only if all 204800 bytes could be sent and no reset discarded the
    // answer, so the server cannot simply close the connection at the cap.
    auto refused = servertest::post(server->port(), "/echo", big);
    ASSERT_TRUE(refused) << "the client reads the refusal, not a reset";
    EXPECT_EQ(refused->status, 413);
    EXPECT_NE(refused->body.find("over 65536"), std::string::npos);
    EXPECT_TRUE(logged("POST /echo 413"));

    // The client that waits for "100 Continue" hears the refusal before it sends anything.
    servertest::RawConnection c(server->port());
    // No body byte follows, so the 413 can rest only on the declared length of 999999.
    c.send("POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 999999\r\n\r\n");
    auto early = c.read();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->status, 413);

    // Exactly 65536 bytes still pass: the cap is inclusive.
    auto fits = servertest::post(server->port(), "/echo", std::string(64 * 1024, 'f'));
    EXPECT_EQ(fits->status, 200);
    for (const servers::RequestSummary& s : server->summaries())
        EXPECT_LE(s.bodyBytes, 64u * 1024) << "only sizes are kept";
}

TEST_F(LoopbackHttpServerTest, SlowClientsAreCutOffAndDoNotStallOthers) {
    // More slow clients than worker threads, each sending its head a few bytes at a time.
    std::vector<std::unique_ptr<servertest::RawConnection>> slow;
    // Twelve connections face four workers, and none of their heads gets its closing blank line,
    // so a worker tied to each connection would leave none for the fast client.
    for (int i = 0; i < 12; ++i) {
        slow.push_back(std::make_unique<servertest::RawConnection>(server->port()));
        ASSERT_TRUE(slow.back()->send("GET /hello HTTP/1.1\r\nX-Slow: "));
    }
    std::atomic<bool> dribbling{true};
    std::thread dribbler([&] {
        // Thirty rounds of 50 ms keep bytes coming for about 1.5 s, past the 1 s limit. Failed
        // sends are ignored because the server may already have closed that connection.
        for (int round = 0; round < 30 && dribbling; ++round) {
            for (auto& c : slow)
                c->send("a");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    auto fast = servertest::get(server->port(), "/hello?fast");
    EXPECT_TRUE(fast && fast->status == 200) << "a normal client is answered while the slow ones send";
    // Each slow client is answered 408 once its time to send the request is up.
    for (auto& c : slow) {
        auto cut = c->read(5);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->status, 408);
    }
    dribbling = false;
    // The thread writes through slow, so it has to end before the connections are destroyed.
    dribbler.join();
    EXPECT_TRUE(logged("request not received within 1 s"));
}

TEST_F(LoopbackHttpServerTest, SummariesAreBoundedAndLogLinesCarryNoQueryOrBody) {
    HttpServerLimits limits;
    limits.summaryLimit = 5;
    // Replaces the server from SetUp; limits other than summaryLimit are back at their defaults.
    startWith(limits);
    for (int i = 0; i < 8; ++i)
        servertest::post(server->port(), "/echo?token=secret-" + std::to_string(i), "password=hunter2");
    auto summaries = server->summaries();
    ASSERT_EQ(summaries.size(), 5u);
    EXPECT_EQ(summaries.back().path, "/echo");
    // "password=" is 9 characters and "hunter2" is 7, so 16; the log line below has to give the
    // same size.
    EXPECT_EQ(summaries.back().bodyBytes, 16u);
    EXPECT_EQ(summaries.back().status, 200);
    EXPECT_TRUE(logged("POST /echo 200 (16 bytes)"));
    EXPECT_FALSE(logged("secret-"));
    EXPECT_FALSE(logged("hunter2"));
}

TEST_F(LoopbackHttpServerTest, StopReleasesHeldRepliesAndTheServerStartsAgain) {
    std::atomic<bool> reached{false};
    // Takes the place of the /hold handler from startWith, so that the test can tell when the
    // request has arrived.
    server->handle("GET", "/hold", [&](const HttpRequest&) {
        reached = true;
        return HttpReply::none();
    });
    servertest::RawConnection held(server->port());
    held.send("GET /hold HTTP/1.1\r\n\r\n");
    // Waits up to about 5 s for the handler to run. Stopping earlier could end a request that was
    // never held, which is a different case.
    for (int i = 0; i < 1000 && !reached; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(reached);
    server->stop();
    EXPECT_FALSE(server->running());
    EXPECT_FALSE(held.read(2)) << "a held request ends without a reply";
    ASSERT_TRUE(server->start());
    // The routes are not registered again after the restart, so they have to survive stop().
    EXPECT_EQ(servertest::get(server->port(), "/hello")->status, 200);
}

TEST(LoopbackHttpServerPorts, ATakenPortIsRefusedAndLogged) {
    LoopbackHttpServer first;
    ASSERT_TRUE(first.start());
    LoopbackHttpServer second;
    std::string line;
    // The log is set before start() because the refusal is reported during that call. The first
    // server stays alive to keep the port taken.
    second.setLog([&](std::string_view l) { line = l; });
    EXPECT_FALSE(second.start(first.port()));
    EXPECT_NE(line.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos);
}
