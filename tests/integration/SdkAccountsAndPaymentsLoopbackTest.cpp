// The account and payment requests over real HTTP (libcurl) against the stand-in SDK server with
// its account and payment behaviour on a fresh SQLite file: sign up, sign in with the remembered
// accounts updated, sub-accounts, a role report, coin payments until the balance runs out, and the
// phone sign-up, notice, real-name, wallet-app order and sign-out paths.

#include "servers/SdkServer.h"
#include "servers/SdkServices.h"
#include "servers/walletorder/WalletOrderSignature.h"
#include "tests/servers/base/RawHttpClient.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Backend.h"
#include "platform/net/CurlBackend.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/ui/Window.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/api/PVPayAPI.h"
#include "sdk/core/DMNNetTool.h"
#include "sdk/core/RememberedAccounts.h"
#include "sdk/core/ShareVale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

using platform::Dictionary;

namespace {

class SdkAccountsAndPaymentsLoopbackTest : public platform::testkit::ClockTest {
protected:
    // An ASSERT that fails here ends the setup and the test body is not run, but TearDown still
    // is, so it has to cope with a server that was not started.
    void SetUp() override {
        ClockTest::SetUp();
        platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());
        servers::SdkServicesOptions options;
        options.databasePath = env_.root() + "/sdk.sqlite";
        options.startingCoins = 15000; // 150 coins
        options.passwordIterations = 1000;
        // The wallet order test verifies the returned order string with this same key, so the two
        // literals have to change together.
        options.walletOrderSignKey = "loopback-wallet-key";
        // The server can log from its own threads while a test reads the lines in loggedSmsCode,
        // hence the lock on both sides. The line is copied into a string because a string_view
        // does not own its text.
        options.log = [this](std::string_view line) {
            std::lock_guard lock(serverLogMutex_);
            serverLog_.emplace_back(line);
        };
        std::string error;
        // The services are put into the server before it starts, so that no request can arrive
        // before its handler exists. A null result means failure, with the reason in `error`.
        services_ = servers::SdkServices::install(server_, options, &error);
        ASSERT_TRUE(services_) << error;
        ASSERT_TRUE(server_.start());

        // The base URL is read after start(), when the server is listening. It has to be in the
        // settings before the first SDK request of the test.
        env_.writeSettings({{"SdkServerBaseURL", server_.baseUrl()}});
        // Game id 778 comes back in the tests: the role lookup, the published notice and the
        // sub-account request all name it.
        env_.writeBundlePlist(
            "PV.plist",
            Dictionary{{"PORVEL_GAMEID", "778"}, {"PORVEL_APPID", "app-9"}, {"PORVEL_AGENT", "chan-1"}});
        platform::DeviceInfo::overrideAdvertisingIdentifier("6D1A2B3C-0000-4000-8000-00000000AD1D");
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // The server stops before its services are released, because its handlers work on their
        // database.
        server_.stop();
        services_.reset();
        ClockTest::TearDown();
    }

    // Runs the main queue until `done` holds, with a generous bound against a hang.
    static void waitUntil(const std::function<bool()>& done, double seconds = 30) {
        // The limit is measured in real time, since the answers come over a real connection.
        // Reaching it is not reported here: the function just returns, so callers must assert on
        // the result themselves.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // The SDK's callbacks are expected to run inside this call, on the test's thread,
            // which is why the tests can change plain locals in them without a lock.
            platform::Scheduler::main().runDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more round runs whatever has become due since the last one, also when `done` held
        // from the start and the loop never ran.
        platform::Scheduler::main().runDue();
    }

    // Returns null both when the server refuses and when no answer comes in time. ShareVale is not
    // filled here: the caller does that if later requests need it.
    std::shared_ptr<LoginResult> signIn(const std::string& name, const std::string& password) {
        std::shared_ptr<LoginResult> result;
        bool failed = false;
        PVLoginAPI::LonginWithUsername(
            name, password, [&](const std::shared_ptr<LoginResult>& r) { result = r; },
            [&](const ReplyText&, const ReplyText&) { failed = true; });
        // Waiting for either outcome lets a refused sign-in return at once instead of using up the
        // whole time limit.
        waitUntil([&] { return result || failed; });
        return result;
    }

    // Gives the text after the prefix from the first line that starts with it, so a line "SMS code
    // for 13800138000: 1234" yields "1234". If a phone asked twice, the earlier code would be
    // returned. Without a matching line the result is empty.
    std::string loggedSmsCode(const std::string& phone) {
        std::lock_guard lock(serverLogMutex_);
        const std::string prefix = "SMS code for " + phone + ": ";
        for (const std::string& line : serverLog_) {
            // rfind with position 0 can match only at the start of the line, so a prefix further
            // in does not count.
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        }
        return {};
    }

    platform::testkit::TempAppEnvironment env_;
    platform::testkit::LogCapture log_;
    servers::SdkServer server_;
    std::unique_ptr<servers::SdkServices> services_;
    // The server's log callback uses this mutex and the list below it. Both are declared after
    // server_ and so destroyed before it, which is one more reason why TearDown stops the server
    // first.
    std::mutex serverLogMutex_;
    std::vector<std::string> serverLog_;
    std::shared_ptr<platform::Window> window_;
};

// One long chain on a single account, in which the later steps use the user name, sid and
// sub-account name of the earlier ones. ASSERT guards the values that are dereferenced further
// down.
TEST_F(SdkAccountsAndPaymentsLoopbackTest, SignUpSignInSubAccountsRoleAndCoinsUntilTheBalanceRunsOut) {
    // Sign up by name.
    std::shared_ptr<RegisterResult> registered;
    // With no failure callback, a refusal shows only as a wait that runs to its limit, after which
    // the ASSERT stops the test.
    PVLoginAPI::registerNewWithUsername(
        std::string("player01"), std::string("Pass-Word-1"),
        [&](const std::shared_ptr<RegisterResult>& r) { registered = r; }, nullptr);
    waitUntil([&] { return registered != nullptr; });
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->userName(), "player01");
    EXPECT_EQ(registered->userPwd(), "Pass-Word-1");

    // Sign in: the remembered accounts gain the pair at the end.
    RememberedAccounts::store({{"older", "o"}});
    auto login = signIn("player01", "Pass-Word-1");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->code(), "1");
    ASSERT_TRUE(login->sid());
    EXPECT_EQ(login->sid()->size(), 32u);
    EXPECT_EQ(RememberedAccounts::load(),
              (RememberedAccounts::List{{"older", "o"}, {"player01", "Pass-Word-1"}}));
    EXPECT_FALSE(signIn("player01", "wrong")) << "a wrong password is refused";

    auto vale = ShareVale::sharedInstance();
    vale->setUserName(login->userName());
    vale->setSid(login->sid());

    // Sub-accounts.
    DMNSubNameModel::List subs;
    // A separate flag marks the answer, because an empty list is an answer too: waiting for `subs`
    // to fill would then run to the time limit and hide what happened.
    bool listed = false;
    PVLoginAPI::getSubNameListWithUserName(
        std::string("player01"),
        [&](const DMNSubNameModel::List& l) {
            subs = l;
            listed = true;
        },
        nullptr);
    waitUntil([&] { return listed; });
    // Nothing has added a sub-account before this, so the single entry is the one the server
    // provides by itself.
    ASSERT_EQ(subs.size(), 1u);
    ASSERT_TRUE(subs[0]->username());
    // The server's sign is thus 33 characters long, and the SDK keeps the last 32 of them.
    EXPECT_EQ(subs[0]->sign()->size(), 32u) << "the first character of the server's sign is dropped";
    vale->setSubUserName(subs[0]->username());

    // A role report.
    platform::UserDefaults::standard()->set("roleInfo", Dictionary{{"roleId", "r-1"},
                                                                   {"roleName", "剑客"},
                                                                   {"roleLevel", "3"},
                                                                   {"zoneId", "z1"},
                                                                   {"zoneName", "一区"},
                                                                   {"ext", "agg"}});
    // Three states: -1 while no answer has come, 1 for success and 0 for refusal. The wait ends on
    // either answer.
    int roleOutcome = -1;
    // The call takes no role, so the values stored under "roleInfo" just above have to be in place
    // first.
    PVLoginAPI::SetRoleInfoWithInfosuccess([&] { roleOutcome = 1; },
                                           [&](const ReplyText&) { roleOutcome = 0; });
    waitUntil([&] { return roleOutcome >= 0; });
    EXPECT_EQ(roleOutcome, 1);
    // Looks in the server's own table by account, game and role id, so a success reply without a
    // stored role would not pass.
    EXPECT_TRUE(services_->database().role("player01", "778", "r-1"));

    // Coins: 150 to start, 60 a time; the third payment finds the balance short.
    struct Paid {
        int successes = 0;
        int failures = 0;
        ReplyText message, code;
    } paid;
    for (int i = 0; i < 3; ++i) {
        // The total before this payment lets the wait recognise its own answer, whether success or
        // failure. Each payment is answered before the next is sent, so the balance falls in a
        // known order.
        const int before = paid.successes + paid.failures;
        // The order ids run ord-0, ord-1 and ord-2, so no payment repeats an earlier one.
        PVPayAPI::doPtbPayWithMoney(
            std::string("60"), std::string("60"), std::string("ord-") + std::to_string(i), std::string("1"),
            std::string("r-1"), std::string("s-1"), std::string("月卡"), std::string("30天"),
            std::string("agg"),
            [&](const std::shared_ptr<PtbPay>& r) {
                ++paid.successes;
                paid.message = r->mesage();
            },
            [&](const ReplyText& m, const ReplyText& c) {
                ++paid.failures;
                paid.message = m;
                paid.code = c;
            });
        waitUntil([&] { return paid.successes + paid.failures > before; });
        // Only the first two rounds expect the success text. The third overwrites `message` with
        // the refusal, which is checked after the loop.
        if (i < 2) {
            EXPECT_EQ(paid.message, "支付成功");
        }
    }
    EXPECT_EQ(paid.successes, 2);
    EXPECT_EQ(paid.failures, 1);
    EXPECT_EQ(paid.message, "平台币余额不足");
    EXPECT_EQ(paid.code, "-9");
    // The database counts in hundredths of a coin: 15000 - 6000 - 6000 = 3000. The third payment
    // needed 6000, was refused and took nothing.
    EXPECT_EQ(services_->database().account("player01")->coins, 3000);

    // The password, the sid and both signs must not appear in the captured log after all these
    // requests.
    EXPECT_TRUE(log_.never("Pass-Word-1"));
    EXPECT_TRUE(log_.never(*login->sid()));
    EXPECT_TRUE(log_.never(*login->sign()));
    EXPECT_TRUE(log_.never(*subs[0]->sign()));
}

// The phone number doubles as the account name: it is used to sign in and, at the end, to look up
// the session.
TEST_F(SdkAccountsAndPaymentsLoopbackTest, PhoneSignUpNoticeRealNameWalletOrderAndSignOut) {
    const std::string phone = "13800138000";
    std::shared_ptr<RegisterResult> sent;
    PVLoginAPI::getAuthCodeWithPhoneNumber(
        phone, [&](const std::shared_ptr<RegisterResult>& r) { sent = r; }, nullptr);
    waitUntil([&] { return sent != nullptr; });
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->mesage(), "验证码已发送");

    std::shared_ptr<RegisterResult> registered;
    // The code is read from the server's log only after the send request was answered. Any
    // earlier, loggedSmsCode could find no line and return an empty code.
    PVLoginAPI::registerNewWithPhoneNumber(
        phone, loggedSmsCode(phone), std::string("pw-phone"),
        [&](const std::shared_ptr<RegisterResult>& r) { registered = r; }, nullptr);
    waitUntil([&] { return registered != nullptr; });
    ASSERT_TRUE(registered);
    auto login = signIn(phone, "pw-phone");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->rz(), "1");
    // The sign-out check at the end waits for this name to become empty, so it has to be set here
    // for that wait to prove anything.
    ShareVale::sharedInstance()->setUserName(login->userName());

    // The notice travels as form fields with a JSON reply.
    services_->database().publishNotice("778", "开服公告");
    std::shared_ptr<GetNotice> notice;
    PVLoginAPI::GetNoticeWithSuccess([&](const std::shared_ptr<GetNotice>& n) { notice = n; }, nullptr);
    waitUntil([&] { return notice != nullptr; });
    // Both the reply and its content are asserted, as the next line dereferences both.
    ASSERT_TRUE(notice && notice->content());
    EXPECT_EQ(notice->content()->asText(), "开服公告");

    ReplyText realName;
    PVLoginAPI::postRealNameToServerWithRealName(
        std::string("张三"), std::string("11010519491231002X"), [&](const ReplyText& m) { realName = m; },
        nullptr);
    waitUntil([&] { return realName.has_value(); });
    EXPECT_EQ(realName, "实名认证成功");

    std::shared_ptr<AlipayInfo> order;
    PVPayAPI::doAlipayAppPayWithMoney(
        std::string("6"), std::string("6.00"), std::string("ord-9"), std::string("1"), std::string("r-1"),
        std::string("s-1"), std::string("月卡"), std::string("30天"), std::string("agg"),
        "Alipayappnew/apppayios", [&](const std::shared_ptr<AlipayInfo>& r) { order = r; }, nullptr);
    waitUntil([&] { return order != nullptr; });
    ASSERT_TRUE(order && order->signStr());
    // Recomputing the check with the configured key shows that the order string came through the
    // reply and the SDK unaltered.
    EXPECT_TRUE(servers::WalletOrderSignature::verify(*order->signStr(), "loopback-wallet-key"));
    EXPECT_TRUE(log_.never(*order->signStr()));

    PVLoginAPI::LonginOutSendToService();
    // Sign-out offers no callback, so the emptied user name is the only signal that it has
    // finished on this side.
    waitUntil([] { return ShareVale::sharedInstance()->userName() == ""; });
    EXPECT_EQ(ShareVale::sharedInstance()->userName(), "");
    // The server must have ended the session too. It is asked with the current time because a
    // session counts as live only relative to a moment.
    EXPECT_FALSE(services_->database().hasLiveSession(phone, std::time(nullptr)));
}

// Sends the first seven requests together and then the dependent ones one by one, with a single
// counter of answers telling when to go on.
TEST_F(SdkAccountsAndPaymentsLoopbackTest, EveryRequestOfTheSdkRunsAgainstTheServer) {
    std::shared_ptr<RegisterResult> registered;
    PVLoginAPI::registerNewWithUsername(
        std::string("player01"), std::string("pw-1"),
        [&](const std::shared_ptr<RegisterResult>& r) { registered = r; }, nullptr);
    waitUntil([&] { return registered != nullptr; });
    auto login = signIn("player01", "pw-1");
    ASSERT_TRUE(login);
    auto vale = ShareVale::sharedInstance();
    vale->setUserName(login->userName());
    vale->setSid(login->sid());

    int answered = 0;
    // Takes arguments of whatever number and type, so it fits callbacks of different shapes.
    auto count = [&answered](auto&&...) { ++answered; };
    // Builds a failure callback that names the request in the test report. It counts as an answer
    // too, so a refusal is reported at once and does not hold up the wait. `what` is copied
    // because the callback outlives this call, and the trailing pack accepts callbacks with or
    // without a code.
    auto fail = [&answered](const std::string& what) {
        return [what, &answered](const ReplyText& m, auto&&...) {
            ADD_FAILURE() << what << " refused: " << m.value_or("(none)");
            ++answered;
        };
    };
    // `n` is the running total since the start of the test, not the number of new answers: 7 after
    // the first batch, then 8, 9 and 10.
    auto waitFor = [&](int n) { waitUntil([&] { return answered >= n; }); };

    std::shared_ptr<GetMyPtbResult> coins;
    // The result is stored before the count goes up, so a wait that has ended finds it in place.
    PVPayAPI::GetMyPtbMoneyWithsuccess([&](const std::shared_ptr<GetMyPtbResult>& r) { coins = r, count(); },
                                       fail("coin balance"));
    std::shared_ptr<GetMyDiscountResult> vouchers;
    PVPayAPI::GetMyDiscountMoneyWithsuccess(
        [&](const std::shared_ptr<GetMyDiscountResult>& r) { vouchers = r, count(); },
        fail("voucher balance"));
    std::shared_ptr<HelpQQAndTel> contacts;
    PVPayAPI::GetServiceQQAndPhonesuccess(
        [&](const std::shared_ptr<HelpQQAndTel>& r) { contacts = r, count(); }, fail("service contacts"));
    std::optional<platform::Value> detail;
    PVPayAPI::getGameDetailInfosuccess([&](const std::optional<platform::Value>& d) { detail = d, count(); },
                                       fail("game detail"));
    std::optional<platform::Value> kindTwo;
    PVPayAPI::GetPayWayssuccess([&](const std::optional<platform::Value>& d) { kindTwo = d, count(); },
                                fail("pay ways"));
    std::shared_ptr<NotifyServer> h5, weChat;
    PVPayAPI::doH5PayWithMoney(
        std::string("6"), std::string("6.00"), std::string("o-1"), std::string("1.00"), std::string("3"),
        std::string("r-1"), std::string("s-1"), std::string("月卡"), std::string("30天"), std::string("agg"),
        [&](const std::shared_ptr<NotifyServer>& r) { h5 = r, count(); }, fail("H5 order"));
    PVPayAPI::doGFWxPayWithMoney(
        std::string("6"), std::string("6.00"), std::string("o-2"), std::string("1.00"), std::string("r-1"),
        std::string("s-1"), std::string("月卡"), std::string("30天"), std::string("agg"), "Wxh5new/h5pay",
        [&](const std::shared_ptr<NotifyServer>& r) { weChat = r, count(); }, fail("WeChat order"));
    // The replies may come in any order. All must be in before the voucher payment below, which
    // would otherwise be able to change the voucher balance being read.
    waitFor(7);
    ASSERT_TRUE(coins && vouchers && contacts && detail && h5 && weChat);
    // The 15000 hundredths set as starting coins are reported as 150 whole coins.
    EXPECT_EQ(coins->ptb(), "150");
    EXPECT_EQ(vouchers->discountNum(), "100");
    EXPECT_TRUE(contacts->QQ() && contacts->TEL());
    EXPECT_TRUE(detail->isObject());
    ASSERT_TRUE(kindTwo.has_value());
    EXPECT_EQ(platform::textForm(*kindTwo), "1") << "the second pay-way builder finds its element of kind 2";
    // Only the beginning of the URL is compared, since the order value that follows is chosen by
    // the server.
    EXPECT_EQ(h5->url()->rfind(server_.apiRoot() + "Wxh5/page?order=", 0), 0u);
    EXPECT_EQ(weChat->url()->rfind(server_.apiRoot() + "Wxh5/page?order=", 0), 0u);

    std::shared_ptr<DiscountPayWay> voucherPaid;
    PVPayAPI::doDjqPayWithMoney(
        std::string("6"), std::string("r-1"), std::string("s-1"), std::string("月卡"), std::string("30天"),
        std::string("agg"), [&](const std::shared_ptr<DiscountPayWay>& r) { voucherPaid = r, count(); },
        fail("voucher payment"));
    waitFor(8);
    ASSERT_TRUE(voucherPaid);
    EXPECT_EQ(voucherPaid->mesage(), "支付成功");

    // Asked only after the eighth answer, so that all three orders exist by the time the server
    // lists them.
    std::shared_ptr<OrderRecords> records;
    PVPayAPI::payRecordsWithStatus(
        std::string(""), std::string("1"),
        [&](const std::shared_ptr<OrderRecords>& r) { records = r, count(); }, fail("pay records"));
    waitFor(9);
    ASSERT_TRUE(records && records->dataArray());
    EXPECT_EQ(records->dataArray()->size(), 3u) << "the H5 and WeChat orders and the voucher payment";

    // The sub-account chooser's own request through the second transport.
    std::optional<platform::Value> added;
    // This transport has its own error callback, which only counts. A failure leaves `added` empty
    // and is caught by the ASSERT below.
    DMNNetTool::sharedInstance()->POST(
        server_.apiRoot() + "login/iosaddxiaohao",
        Dictionary{{"z", "player01"}, {"c", "778"}, {"e", "chan-1"}, {"f", "app-9"}, {"x", "法师"}},
        [&](const std::optional<platform::Value>& r) { added = r, count(); },
        [&](const platform::Error&) { count(); });
    waitFor(10);
    ASSERT_TRUE(added && added->find("code"));
    EXPECT_EQ(added->find("code")->asText(), "1");
    // No sub-account list was requested earlier in this test, so the account had none for this
    // game until now.
    EXPECT_EQ(added->find("data")->asArray().size(), 1u) << "the first sub-account for the game, the new one";
}

// The account is made before the slow clients connect, so that only the sign-ins are measured
// against them.
TEST_F(SdkAccountsAndPaymentsLoopbackTest, ClientsThatSendTheirRequestSlowlyDoNotStallASignIn) {
    std::shared_ptr<RegisterResult> registered;
    PVLoginAPI::registerNewWithUsername(
        std::string("player01"), std::string("pw-1"),
        [&](const std::shared_ptr<RegisterResult>& r) { registered = r; }, nullptr);
    waitUntil([&] { return registered != nullptr; });

    // More slow clients than the server has worker threads, each with half a request head.
    std::vector<std::unique_ptr<servertest::RawConnection>> slow;
    // The request heads lack the blank line that ends them, so the server can go on waiting for
    // more. If each held a worker thread, none would be left and signIn would return null at its
    // time limit.
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<servertest::RawConnection>(server_.port()));
        ASSERT_TRUE(slow.back()->send("POST /sdkapi/login/dologin HTTP/1.1\r\nHost: x\r\nX-Slow: a"));
    }
    auto login = signIn("player01", "pw-1");
    ASSERT_TRUE(login) << "the sign-in is answered while the slow clients hang";
    EXPECT_EQ(login->code(), "1");
    // One more byte still does not complete a head. The connections stay open, and a second
    // sign-in must get through as well.
    for (auto& c : slow)
        c->send("b");
    EXPECT_TRUE(signIn("player01", "pw-1"));
}

} // namespace
