// The stand-in aggregation server over real HTTP on loopback: the notice of each body type, one
// account per game and user name with a fresh token per sign-in, the may-enter answer, role and
// order signs verified (and refused when wrong or missing, with the check in the log and never the
// sign or the key), ids issued once per role and order number, refusals of missing, over-long and
// malformed fields, outside text kept literally, the state kept in its file, and the program's
// address line.

#include "servers/agg/AggServices.h"
#include "servers/agg/AggSigns.h"
#include "tests/servers/base/RawHttpClient.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Text.h"
#include "platform/testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the test's environment.
extern char** environ;

namespace {

using platform::Dictionary;
using platform::Value;
using Fields = std::map<std::string, std::string>;

// Given to the server by start() and used by role() and order() to sign, so both sides agree
// unless a test changes one of them.
constexpr const char* kKey = "a4eaaeab933a61e340d9fcdbb68f4426";

// The map puts the names in alphabetical order, and each pair ends in &, the last one too: {a: 1}
// gives "a=1&".
std::string formBody(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields)
        body += platform::text::formEncode(name) + "=" + platform::text::formEncode(value) + "&";
    return body;
}

// Holds the HTTP status next to the JSON body, which carries a code of its own. The tests compare
// both, because a refusal must show the same number in each.
struct Answer {
    int status = 0;
    Value body;
    std::string code() const { return platform::textForm(body.find("code")); }
    std::string msg() const { return platform::textForm(body.find("msg")); }
    // Looks one level down, inside the body's data object. If data is absent, textForm gets a null
    // pointer, just as it does for a key that is not found.
    std::string data(const char* key) const {
        const Value* data = body.find("data");
        return platform::textForm(data ? data->find(key) : nullptr);
    }
};

class AggServerTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // The stop is needed before the members go: log_ and logMutex_ are declared after services_,
    // so they are destroyed first, while the log callback held by the services still refers to
    // them.
    void TearDown() override { stop(); }

    // The database path is the same on each call, so a stop() and start() within one test reopens
    // the same accounts and orders, while the notice and the key can change. Each test has its own
    // folder and so begins empty.
    void start(std::optional<servers::AggNotice> notice = std::nullopt, std::string key = kKey) {
        servers::AggServicesOptions options;
        options.databasePath = folder_.path() + "/agg.sqlite";
        options.signKey = std::move(key);
        options.platformId = "256";
        options.notice = std::move(notice);
        // Takes the same lock as logText(), so a line may be written while the test thread reads
        // the log.
        options.log = [this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        };
        server_ = std::make_unique<servers::LoopbackHttpServer>();
        std::string error;
        // The handlers are installed before the server starts, so the first connection already
        // finds its routes.
        services_ = servers::AggServices::install(*server_, options, &error);
        ASSERT_TRUE(services_) << error;
        ASSERT_TRUE(server_->start());
    }
    // The server goes first, so no request can reach the services while they are being destroyed.
    // The null check lets this run after a start() that failed before creating a server.
    void stop() {
        if (server_)
            server_->stop();
        server_.reset();
        services_.reset();
    }

    // Without a reply the failure is recorded and an Answer with status 0 and a null body is
    // returned, so the caller's own checks then fail too. A reply that is not JSON keeps its
    // status but has a null body.
    Answer post(const std::string& path, const Fields& fields) const {
        auto reply =
            servertest::post(server_->port(), path, formBody(fields), "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply) << path;
        if (!reply)
            return {};
        return {reply->status, platform::json::read(reply->body).value_or(Value())};
    }
    std::string logText() const {
        std::lock_guard lock(logMutex_);
        std::string all;
        for (const auto& line : log_)
            all += line + "\n";
        return all;
    }

    // Signs in and answers the account id that the later requests need. Calling it again with the
    // same uid and game gives the same id, which the restart test relies on.
    std::string signIn(const std::string& uid = "player01_sub1", const std::string& game = "778") {
        auto a = post("/login/index", {{"game_id", game},
                                       {"token", "sdk-sign"},
                                       {"platform_id", "256"},
                                       {"uid", uid},
                                       {"channel_code", "1700000000"},
                                       {"os_type", "2"}});
        EXPECT_EQ(a.code(), "200");
        return a.data("super_user_id");
    }
    static Fields role(const std::string& superUserId, const std::string& random = "12345") {
        Fields f{{"game_id", "778"},   {"super_user_id", superUserId},
                 {"service_id", "1"},  {"service_name", "一区"},
                 {"role_id", "r-7"},   {"role_name", "剑客"},
                 {"role_level", "12"}, {"describe", ""},
                 {"money", "0"},       {"experience", ""},
                 {"random", random},   {"os_type", "2"}};
        // The signed text is super_user_id, game_id, service_id, random and the key, joined
        // without separators: for account 5 it is 5778112345 followed by the key. Changing one of
        // these fields afterwards makes the sign wrong; the other fields, such as role_level, can
        // change freely.
        f["sign"] = platform::md5::hex(superUserId + "778" + "1" + random + kKey);
        return f;
    }
    static Fields order(const std::string& superUserId, const std::string& sn = "G-0001",
                        const std::string& random = "54321") {
        Fields f{{"good_id", "g1"},
                 {"good_name", "60钻石"},
                 {"platform_id", "256"},
                 {"game_id", "778"},
                 {"game_order_sn", sn},
                 {"package", "com.example.game"},
                 {"super_user_id", superUserId},
                 {"money", "6.00"},
                 {"service_id", "1"},
                 {"service_name", "一区"},
                 {"role_id", "r-7"},
                 {"role_name", "剑客"},
                 {"remark", ""},
                 {"os_type", "2"},
                 {"random", random}};
        // An order signs super_user_id, platform_id, game_order_sn, game_id, random and the key:
        // for account 5 that is 5256G-000177854321 and then the key. Money, package, remark and
        // the goods are not part of it, so tests alter them without signing again.
        f["sign"] = platform::md5::hex(superUserId + "256" + sn + "778" + random + kKey);
        return f;
    }

    platform::testkit::TempFolder folder_{"agg-server"};
    std::unique_ptr<servers::LoopbackHttpServer> server_;
    std::unique_ptr<servers::AggServices> services_;
    // Mutable because logText() is const and still has to lock.
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

TEST_F(AggServerTest, InitHandsOutTheConfiguredNoticeOfEachBodyType) {
    const Fields init{{"platform_id", "256"}, {"game_id", "778"}, {"os_type", "2"}};
    auto none = post("/init", init);
    EXPECT_EQ(none.status, 200);
    // Compares the whole body: without a notice, notice_data is still present, as an empty object,
    // and code is a number rather than text.
    EXPECT_EQ(
        none.body,
        Value(Dictionary{{"code", 200}, {"msg", "ok"}, {"data", Dictionary{{"notice_data", Dictionary{}}}}}));

    // The notice's strings are given by position. Type 1 fills the content and type 2 the address.
    // Type 3 packs its text, button label and link into a JSON string inside notice_content and
    // leaves notice_url empty.
    const struct {
        servers::AggNotice notice;
        Dictionary expected;
    } cases[] = {
        {{"1", "开服公告", "今晚开新服", "", "", ""},
         {{"notice_title", "开服公告"},
          {"notice_type", "1"},
          {"notice_content", "今晚开新服"},
          {"notice_url", ""}}},
        {{"2", "活动", "", "http://127.0.0.1:9/notice.html", "", ""},
         {{"notice_title", "活动"},
          {"notice_type", "2"},
          {"notice_content", ""},
          {"notice_url", "http://127.0.0.1:9/notice.html"}}},
        {{"3", "福利", "点击领取礼包", "", "领取礼包", "http://127.0.0.1:9/gift"},
         {{"notice_title", "福利"},
          {"notice_type", "3"},
          {"notice_content",
           R"({"content":"点击领取礼包","url":"http://127.0.0.1:9/gift","url_content":"领取礼包"})"},
          {"notice_url", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.type);
        // The notice is handed over only when the services are installed, so each case needs a
        // restart.
        stop();
        start(c.notice);
        auto a = post("/init", init);
        EXPECT_EQ(a.code(), "200");
        const Value* data = a.body.find("data");
        ASSERT_TRUE(data);
        EXPECT_EQ(*data->find("notice_data"), Value(c.expected));
    }
    // The text "(null)", which Apple's string formatting prints for a nil object, counts as a
    // missing field and gets 400. A platform id other than the configured one is well formed but
    // refused with 403.
    auto refused = post("/init", {{"platform_id", "256"}, {"game_id", "(null)"}});
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.msg(), "game_id为空");
    EXPECT_EQ(post("/init", {{"platform_id", "999"}, {"game_id", "778"}}).status, 403);
}

TEST_F(AggServerTest, SignInGivesOneAccountPerGameAndUserNameAndAFreshTokenEachTime) {
    const Fields login{{"game_id", "778"},       {"token", "sdk-sign"},          {"platform_id", "256"},
                       {"uid", "player01_sub1"}, {"channel_code", "1700000000"}, {"os_type", "2"}};
    auto first = post("/login/index", login);
    auto again = post("/login/index", login);
    ASSERT_EQ(first.code(), "200");
    // The same fields sent twice reach the same account; only the token differs.
    EXPECT_EQ(first.data("super_user_id"), again.data("super_user_id"));
    EXPECT_EQ(first.data("token").size(), 32U);
    EXPECT_NE(first.data("token"), again.data("token"));
    // Changing either half of the pair gives another account: a second user name in game 778, then
    // the first user name in game 901.
    EXPECT_NE(signIn("player01_sub2"), first.data("super_user_id"));
    EXPECT_NE(signIn("player01_sub1", "901"), first.data("super_user_id"));

    // Takes one required field away at a time from a login that works, so the message must name
    // exactly that field.
    for (const char* missing : {"game_id", "token", "uid", "platform_id"}) {
        SCOPED_TRACE(missing);
        Fields f = login;
        f.erase(missing);
        auto a = post("/login/index", f);
        EXPECT_EQ(a.status, 400);
        EXPECT_EQ(a.code(), "400");
        EXPECT_EQ(a.msg(), std::string(missing) + "为空");
    }
    // By now the log covers the accepted sign-ins as well as the refused ones.
    EXPECT_EQ(logText().find("sdk-sign"), std::string::npos) << "the SDK's token is never logged";
}

TEST_F(AggServerTest, MayEnterAnswersAKnownAccountOfTheGameOnly) {
    const std::string id = signIn();
    Fields enter{{"game_id", "778"}, {"super_user_id", id}, {"service_id", "1"}, {"service_name", "一区"}};
    EXPECT_EQ(post("/login/enter", enter).code(), "200");
    // The id exists but belongs to game 778, so under 901 it must look unknown.
    enter["game_id"] = "901";
    auto other = post("/login/enter", enter);
    EXPECT_EQ(other.code(), "404");
    EXPECT_EQ(other.msg(), "账号不存在");
    enter["game_id"] = "778";
    // The text starts with a valid id. A lookup that read only the leading digits, or pasted the
    // text into its SQL, would find the account; a literal comparison does not.
    enter["super_user_id"] = id + " OR 1=1";
    EXPECT_EQ(post("/login/enter", enter).code(), "404");
}

TEST_F(AggServerTest, ARoleReportWithItsSignGetsOneRoleIdAndAWrongOrMissingSignIsRefusedAndLogged) {
    const std::string id = signIn();
    auto first = post("/role/index", role(id));
    ASSERT_EQ(first.status, 200) << first.msg();
    const std::string roleId = first.data("role_id");
    EXPECT_FALSE(roleId.empty());
    EXPECT_NE(roleId, "r-7") << "the server's own id";
    // Another random value gives another sign, so the same role id shows that the role itself is
    // recognised, not a repeated request.
    auto again = post("/role/index", role(id, "99999"));
    EXPECT_EQ(again.data("role_id"), roleId) << "the same role keeps its id";
    EXPECT_NE(logText().find("/role/index sign verified (super_user_id " + id + ")"), std::string::npos);

    Fields wrong = role(id);
    // The sign was made over service_id 1, so with 2 the server computes a different hash.
    wrong["service_id"] = "2"; // signed for zone 1
    auto refused = post("/role/index", wrong);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.code(), "403");
    EXPECT_EQ(refused.msg(), "签名错误");
    Fields missing = role(id);
    // A missing sign has the same status as a wrong one but its own message and log line.
    missing.erase("sign");
    auto unsigned_ = post("/role/index", missing);
    EXPECT_EQ(unsigned_.status, 403);
    EXPECT_EQ(unsigned_.msg(), "缺少签名");
    const std::string log = logText();
    EXPECT_NE(log.find("/role/index sign refused: wrong (super_user_id " + id + ")"), std::string::npos);
    EXPECT_NE(log.find("/role/index sign refused: missing"), std::string::npos);
    // role(id) with its default random rebuilds the very sign sent in the first report and again
    // in the refused one, so this covers the log lines of both outcomes.
    EXPECT_EQ(log.find(role(id).at("sign")), std::string::npos);
    EXPECT_EQ(log.find(kKey), std::string::npos);

    // Signed, but for an account the server never issued.
    EXPECT_EQ(post("/role/index", role("424242")).code(), "404");
}

TEST_F(AggServerTest, AnOrderWithItsSignGetsAnOrderIdOncePerGameOrderNumber) {
    const std::string id = signIn();
    auto placed = post("/order/index", order(id));
    ASSERT_EQ(placed.status, 200) << placed.msg();
    const std::string orderId = placed.data("order_id");
    EXPECT_EQ(orderId.rfind("AGG", 0), 0U);
    // Reads the row straight from the services' database, since the reply carries only the id.
    // Money is kept as the text that was sent, 6.00.
    const auto stored = services_->database().order(orderId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gameOrderSn, "G-0001");
    EXPECT_EQ(stored->money, "6.00");
    EXPECT_EQ(stored->package, "com.example.game");
    EXPECT_NE(logText().find("/order/index sign verified (super_user_id " + id + ")"), std::string::npos);

    // The new random makes a different, correct sign, so only the repeated order number can cause
    // the 409.
    auto repeated = post("/order/index", order(id, "G-0001", "11111"));
    EXPECT_EQ(repeated.status, 409);
    EXPECT_EQ(repeated.msg(), "订单号重复");
    EXPECT_NE(post("/order/index", order(id, "G-0002")).data("order_id"), orderId);

    Fields wrong = order(id, "G-0003");
    wrong["game_order_sn"] = "G-0004"; // signed for another order
    EXPECT_EQ(post("/order/index", wrong).status, 403);
    Fields foreignKey = order(id, "G-0005");
    // Joins the same text as order() does and differs only in the key at the end, so the key alone
    // decides the refusal.
    foreignKey["sign"] = platform::md5::hex(id + "256G-0005778" + foreignKey.at("random") + "another-key");
    EXPECT_EQ(post("/order/index", foreignKey).status, 403);
    EXPECT_NE(logText().find("/order/index sign refused: wrong"), std::string::npos);
}

TEST_F(AggServerTest, FieldsThatAreMissingOverLongOrMalformedAreRefusedWithTheirMessage) {
    const std::string id = signIn();
    // Each case changes one field of a correctly signed request. None of the changed fields is
    // part of the sign, so the 400 can only come from the check of that field.
    const struct {
        const char* name;
        Fields fields;
        int status;
        std::string msg;
    } cases[] = {
        {"no good_id",
         [&] {
             auto f = order(id);
             f.erase("good_id");
             return f;
         }(),
         400, "good_id为空"},
        {"null package",
         [&] {
             auto f = order(id);
             f["package"] = "(null)";
             return f;
         }(),
         400, "package为空"},
        {"money not a number",
         [&] {
             auto f = order(id);
             f["money"] = "six";
             return f;
         }(),
         400, "money有误"},
        {"money of three decimals",
         [&] {
             auto f = order(id);
             // Two decimals are accepted, as 6.00 shows; a third is refused. The next case is well
             // formed, but its amount is zero.
             f["money"] = "6.001";
             return f;
         }(),
         400, "money有误"},
        {"money zero",
         [&] {
             auto f = order(id);
             f["money"] = "0.00";
             return f;
         }(),
         400, "money有误"},
        {"over-long remark",
         [&] {
             auto f = order(id);
             // One byte past the limit, so it also catches a comparison that is off by one.
             f["remark"] = std::string(servers::AggServices::kMaxFieldBytes + 1, 'x');
             return f;
         }(),
         400, "remark过长"},
        {"no role_level",
         [&] {
             auto f = role(id);
             f.erase("role_level");
             return f;
         }(),
         400, "role_level为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Either field marks an order: the case without good_id still has package, and a role
        // report has neither.
        const char* path =
            c.fields.count("good_id") || c.fields.count("package") ? "/order/index" : "/role/index";
        auto a = post(path, c.fields);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.code(), std::to_string(c.status));
        EXPECT_EQ(a.msg(), c.msg);
    }
}

TEST_F(AggServerTest, OutsideTextIsKeptLiterallyAndTheStateOutlivesARestart) {
    const std::string hostile = "x'); DROP TABLE accounts; --";
    const std::string id = signIn(hostile);
    // The order number is part of the sign, so the request passes only if the server gets back
    // exactly these bytes, quotes and semicolons included, after form decoding.
    Fields o = order(id, "G-'\"; DELETE FROM orders; --");
    // The characters &, =, % and + all have a meaning in a form body, so the name survives only if
    // it is encoded and decoded exactly once. It is not signed and can be set after order() has
    // run.
    o["good_name"] = "钻石 & 金币 = 100%+";
    auto placed = post("/order/index", o);
    ASSERT_EQ(placed.status, 200) << placed.msg();
    const std::string orderId = placed.data("order_id");

    // Destroys the services and opens them again on the same file; what is found below can only
    // have come from disk.
    stop();
    start();
    EXPECT_EQ(signIn(hostile), id) << "the account is still there";
    const auto stored = services_->database().order(orderId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gameOrderSn, "G-'\"; DELETE FROM orders; --");
    EXPECT_EQ(stored->goodName, "钻石 & 金币 = 100%+");
}

TEST_F(AggServerTest, WithoutASigningKeyEverySignedRequestIsRefused) {
    stop();
    start(std::nullopt, "");
    // Signing in carries no sign, so it works without a key and provides a real account for the
    // refusals below.
    const std::string id = signIn();
    Fields unsignedRole = role(id);
    // The sign that hashing with an empty key would give. Comparing hashes alone would accept it,
    // so the server has to refuse before it compares.
    unsignedRole["sign"] = platform::md5::hex(id + "778" + "1" + "12345");
    EXPECT_EQ(post("/role/index", unsignedRole).status, 403);
    EXPECT_EQ(post("/order/index", order(id)).status, 403);
    EXPECT_NE(logText().find("sign refused: no signing key"), std::string::npos);
}

// ---- the program ----

TEST(AggServerProgramTest, PrintsItsAddressLineAndServesUntilStopped) {
    platform::testkit::TempFolder folder("agg-program");
    const std::string settings = folder.path() + "/Settings.plist";
    {
        FILE* f = std::fopen(settings.c_str(), "w");
        ASSERT_TRUE(f);
        // The key and the platform id come from this file, while the notice comes from the command
        // line below, so both sources are used.
        std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                   "\t<key>AggregationSignKey</key>\n\t<string>a4eaaeab933a61e340d9fcdbb68f4426</string>\n"
                   "\t<key>AggregationPlatformId</key>\n\t<string>256</string>\n</dict>\n</plist>\n",
                   f);
        std::fclose(f);
    }
    // Carries the program's standard output back to the test, which learns the port from it.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes standard output, the read end is closed and
    // standard error is dropped, so the pipe carries only what the program prints to standard
    // output.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string database = folder.path() + "/agg.sqlite";
    // Port 0 lets the system pick a free port, so the test cannot clash with another server.
    std::vector<std::string> args{AGG_SERVER_PROGRAM, "--port",           "0",         "--database",
                                  database,           "--settings",       settings,    "--notice-title",
                                  "开服公告",         "--notice-content", "今晚开新服"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list has to end with a null pointer, hence the one extra place.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so 0 is success.
    ASSERT_EQ(posix_spawn(&pid, AGG_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
    // The parent closes its own write end next. While that stayed open, reading would never report
    // the end of the output if the program quit early.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c = 0;
    // Reads one byte at a time so as to stop right after the first line. It gives up after ten
    // seconds without output, at the end of the output or on an error; the check below then fails
    // and prints what had arrived.
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1)
        line += c;
    ::close(out[0]);
    const std::string prefix = "Aggregation server on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0U) << line;
    // atoi stops at the line break and gives 0 when no digits follow the prefix, which the next
    // check catches.
    const int port = std::atoi(line.c_str() + prefix.size());
    ASSERT_GT(port, 0);

    auto reply = servertest::post(port, "/init", formBody({{"platform_id", "256"}, {"game_id", "778"}}),
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const auto body = platform::json::read(reply->body);
    ASSERT_TRUE(body);
    EXPECT_EQ(platform::textForm(body->find("data")->find("notice_data")->find("notice_title")), "开服公告");

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // True only if the program ended by itself. A process killed by SIGTERM's default action would
    // fail here, so the program has to handle the signal and exit with 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
