// The stand-in SDK server's accounts: sign-up and sign-in with hashed passwords, SMS codes that go
// to the server's log, sessions that gate what an account may do, the real-name check, notices,
// roles and sub-accounts, and state that outlives a restart.

#include "servers/PasswordHash.h"
#include "tests/servers/SdkServicesFixture.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

using platform::Dictionary;
using platform::Value;

namespace {

// Calls the account service directly with hand-made requests and reads the replies by their short
// keys. The tests steer it through state shared with the fixture: now_ is the server's clock,
// options_ holds its limits and flags, and logLines_ collects its log, where the SMS codes are
// found. start() builds the services again over the same database file, which is how restarts and
// changed options are tried. Most steps depend on a session, so signUpAndIn usually comes first.
class SdkAccountServiceTest : public servicestest::SdkServicesFixture {
protected:
    servers::SdkAccountService& accounts() { return services_->accounts(); }

    // The SMS code the server wrote to its log for the phone.
    std::string loggedCode(const std::string& phone) {
        // The search runs from the newest line back, so after a second request for the same phone
        // the later code is returned. With no matching line the answer is empty, which the
        // caller's check for six characters catches.
        const std::string prefix = "SMS code for " + phone + ": ";
        for (auto it = logLines_.rbegin(); it != logLines_.rend(); ++it) {
            if (it->rfind(prefix, 0) == 0)
                return it->substr(prefix.size());
        }
        return {};
    }
};

TEST_F(SdkAccountServiceTest, SignUpThenSignInEchoesThePasswordAndHandsOutSessionAndSign) {
    // The characters &, = and + have a meaning in form-encoded text, and the space is easily lost,
    // so the echo under "c" shows that the password came through whole.
    auto reply = signUpAndIn("player01", "pass word&=+");
    EXPECT_EQ(textOf(reply, "z"), "1");
    EXPECT_EQ(textOf(reply, "b"), "player01");
    EXPECT_EQ(textOf(reply, "c"), "pass word&=+");
    EXPECT_EQ(textOf(reply, "sid").size(), 32u);
    EXPECT_EQ(textOf(reply, "d").size(), 32u);
    // The reply's time can be compared exactly because the server reads the test's own now_ and
    // not the system clock.
    EXPECT_EQ(textOf(reply, "e"), std::to_string(now_));
    EXPECT_EQ(textOf(reply, "rz"), "1") << "a new account has no real name yet";

    // A second sign-in gets a new session id.
    auto again = accounts().signIn(request("login/dologin", {{"z", "player01"}, {"b", "pass word&=+"}}));
    // now_ is not moved between the two sign-ins, so the session id must differ even for the same
    // name, password and second.
    EXPECT_NE(textOf(again, "sid"), textOf(reply, "sid"));
}

TEST_F(SdkAccountServiceTest, RefusalsCarryTheirMessagesUnderTheRequestsKeys) {
    signUpAndIn("player01", "pw1");
    struct Case {
        const char* what;
        servers::SdkReply reply;
        const char* statusKey;
        const char* messageKey;
        const char* message;
    };
    // Sign-in puts its message under "x" and registration under "d", while the status is under "z"
    // for both. A wrong password and an unknown name share one message, so the reply does not tell
    // whether an account exists. The calls run while the table is being built, before the loop
    // looks at a reply.
    const Case cases[] = {
        {"wrong password", accounts().signIn(request("login/dologin", {{"z", "player01"}, {"b", "pw2"}})),
         "z", "x", "账号或密码错误"},
        {"unknown name", accounts().signIn(request("login/dologin", {{"z", "nobody"}, {"b", "pw1"}})), "z",
         "x", "账号或密码错误"},
        {"empty password", accounts().signIn(request("login/dologin", {{"z", "player01"}, {"b", ""}})), "z",
         "x", "请输入账号和密码"},
        {"name taken", accounts().registerByName(request("login/register", {{"z", "player01"}, {"b", "x"}})),
         "z", "d", "该账号已存在"},
        {"name with a space",
         accounts().registerByName(request("login/register", {{"z", "a b"}, {"b", "x"}})), "z", "d",
         "账号格式不正确"},
        {"no password", accounts().registerByName(request("login/register", {{"z", "fresh"}, {"b", ""}})),
         "z", "d", "密码格式不正确"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(c.reply, c.statusKey), "0");
        EXPECT_EQ(textOf(c.reply, c.messageKey), c.message);
    }
}

TEST_F(SdkAccountServiceTest, PasswordsAreStoredOnlyAsSaltedHashes) {
    signUpAndIn("alice", "Secret-Pw-1");
    signUpAndIn("bob", "Secret-Pw-1");
    services_.reset(); // everything on disk

    std::ifstream file(options_.databasePath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // SQLite in write-ahead mode can keep recent changes in the "-wal" file beside the database,
    // so that file is searched too. If it does not exist the stream yields nothing and the search
    // covers the database alone.
    std::ifstream wal(options_.databasePath + "-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("Secret-Pw-1"), std::string::npos);

    // The services were released above, so they have to be started again before database() can be
    // used.
    start();
    auto alice = services_->database().account("alice");
    auto bob = services_->database().account("bob");
    ASSERT_TRUE(alice && bob);
    EXPECT_EQ(alice->passwordRecord.rfind("pbkdf2-sha256$", 0), 0u);
    // Both accounts chose the same password, so equal records would mean that the salt was missing
    // or shared.
    EXPECT_NE(alice->passwordRecord, bob->passwordRecord) << "each hash has its own salt";
    EXPECT_TRUE(servers::PasswordHash::matches("Secret-Pw-1", alice->passwordRecord));
    EXPECT_FALSE(servers::PasswordHash::matches("Secret-Pw-2", alice->passwordRecord));
    // A record with the right prefix but unusable fields, such as "zz" where hex digits belong,
    // has to count as no match.
    EXPECT_FALSE(servers::PasswordHash::matches("Secret-Pw-1", "pbkdf2-sha256$1$zz$00"));
}

TEST_F(SdkAccountServiceTest, AccountsOutliveARestartOfTheServer) {
    signUpAndIn("keeper", "pw");
    start();
    EXPECT_EQ(textOf(accounts().signIn(request("login/dologin", {{"z", "keeper"}, {"b", "pw"}})), "z"), "1");
}

TEST_F(SdkAccountServiceTest, NamesThatLookLikeSqlAreJustNames) {
    // The quote and bracket would close a text literal if the name were pasted into a statement,
    // leaving an account called "x". Finding the full name and no "x" shows that it was stored as
    // plain data. It has no spaces, since names with a space are refused.
    const std::string name = "x');DROP_TABLE_accounts;--";
    auto reply = signUpAndIn(name, "pw");
    EXPECT_EQ(textOf(reply, "z"), "1");
    EXPECT_EQ(textOf(reply, "b"), name);
    EXPECT_TRUE(services_->database().account(name));
    EXPECT_FALSE(services_->database().account("x"));
}

TEST_F(SdkAccountServiceTest, SignUpByPhoneWithTheCodeFromTheServerLog) {
    const std::string phone = "13800138000";
    auto sent = accounts().sendSmsCode(request("login/yzm", {{"z", "app"}, {"b", phone}, {"c", 4}}));
    EXPECT_EQ(textOf(sent, "z"), "1");
    EXPECT_EQ(textOf(sent, "d"), "验证码已发送");
    const std::string code = loggedCode(phone);
    ASSERT_EQ(code.size(), 6u);

    // The wrong code is chosen to differ from the real one even if that happens to be 000000. The
    // failed try must leave the real code usable, as the next call registers with it.
    auto wrong = accounts().registerByPhone(request(
        "login/phoneRegister", {{"z", phone}, {"i", code == "000000" ? "111111" : "000000"}, {"b", "pw"}}));
    EXPECT_EQ(textOf(wrong, "d"), "验证码错误");
    auto done =
        accounts().registerByPhone(request("login/phoneRegister", {{"z", phone}, {"i", code}, {"b", "pw"}}));
    EXPECT_EQ(textOf(done, "z"), "1");
    EXPECT_EQ(textOf(done, "b"), phone);
    EXPECT_EQ(textOf(done, "c"), "pw");

    // The code is used up, and the phone signs in as the account's name.
    auto reuse =
        accounts().registerByPhone(request("login/phoneRegister", {{"z", phone}, {"i", code}, {"b", "pw"}}));
    EXPECT_EQ(textOf(reuse, "z"), "0");
    EXPECT_EQ(textOf(accounts().signIn(request("login/dologin", {{"z", phone}, {"b", "pw"}})), "z"), "1");
    // Once the phone has an account, a request for another registration code is refused before
    // anything is sent.
    EXPECT_EQ(textOf(accounts().sendSmsCode(request("login/yzm", {{"b", phone}, {"c", 4}})), "d"),
              "该手机号已注册");
}

TEST_F(SdkAccountServiceTest, SmsCodesExpireAndStopAfterTooManyWrongTries) {
    const std::string phone = "13900139000";
    struct Case {
        const char* what;
        // A Value lets the table hold both the text "4" and the number 4, which the server tells
        // apart: only the number is accepted as the type.
        Value type;
        const char* phone;
        const char* message;
    };
    const Case refused[] = {
        {"type as text", "4", "13900139000", "验证码类型不正确"},
        {"other type", 3, "13900139000", "验证码类型不正确"},
        {"not a phone number", 4, "12345", "手机号码格式不正确"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        auto reply = accounts().sendSmsCode(request("login/yzm", {{"b", c.phone}, {"c", c.type}}));
        EXPECT_EQ(textOf(reply, "z"), "0");
        EXPECT_EQ(textOf(reply, "d"), c.message);
    }

    accounts().sendSmsCode(request("login/yzm", {{"b", phone}, {"c", 4}}));
    std::string code = loggedCode(phone);
    // One second past the lifetime, so the code has expired whether or not its last second still
    // counts.
    now_ += options_.smsCodeSeconds + 1;
    EXPECT_EQ(textOf(accounts().registerByPhone(
                         request("login/phoneRegister", {{"z", phone}, {"i", code}, {"b", "p"}})),
                     "d"),
              "验证码已失效，请重新获取");

    // A fresh code is needed because the first has expired; loggedCode finds this one since it
    // searches from the end of the log.
    accounts().sendSmsCode(request("login/yzm", {{"b", phone}, {"c", 4}}));
    code = loggedCode(phone);
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // Uses up exactly the allowed number of tries, so the right code that follows is one try too
    // many.
    for (int i = 0; i < options_.smsCodeAttempts; ++i)
        accounts().registerByPhone(request("login/phoneRegister", {{"z", phone}, {"i", wrong}, {"b", "p"}}));
    EXPECT_EQ(textOf(accounts().registerByPhone(
                         request("login/phoneRegister", {{"z", phone}, {"i", code}, {"b", "p"}})),
                     "z"),
              "0")
        << "after too many wrong tries even the right code is refused";
}

TEST_F(SdkAccountServiceTest, RealNameRolesAndSubAccountsNeedALiveSession) {
    signUpAndIn("alice", "pw");
    // Kept in a variable because the same report is sent three times: with a live session, after
    // sign-out and after expiry. The stored role is then found by account "z", game "b" and role
    // id "c".
    const Dictionary role{{"z", "alice"}, {"b", "778"}, {"c", "r-1"}, {"d", "剑客"}, {"e", "3"}, {"f", "z1"}};
    auto accepted = accounts().reportRole(request("user/setRole", role));
    ASSERT_TRUE(valueOf(accepted).find("code")->isText()) << "the SDK relies on the text \"1\"";
    EXPECT_EQ(textOf(accepted, "code"), "1");
    auto stored = services_->database().role("alice", "778", "r-1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->roleName, "剑客");

    auto subs = accounts().subAccounts(request("login/iosxiaohao", {{"z", "alice"}, {"c", "778"}}));
    EXPECT_EQ(textOf(subs, "code"), "1");
    const Value* data = valueOf(subs).find("data");
    ASSERT_TRUE(data && data->isArray());
    ASSERT_EQ(data->asArray().size(), 1u);
    // The account had no sub-account, so the listing made one; its name joins the account, the
    // game and a running number.
    EXPECT_EQ(textOf(servers::SdkReply::json(data->asArray()[0]), "username"), "alice_778_1");

    EXPECT_EQ(textOf(accounts().checkRealName(request(
                         "login/idcheck", {{"r", "张三"}, {"i", "alice"}, {"id", "11010519491231002X"}})),
                     "z"),
              "1");
    // Passing the real-name check turns "rz" from "1" to "0", which the player sees at the next
    // sign-in.
    EXPECT_EQ(textOf(accounts().signIn(request("login/dologin", {{"z", "alice"}, {"b", "pw"}})), "rz"), "0");

    // After sign-out (or once the session has run out) the same requests are refused.
    EXPECT_EQ(textOf(accounts().signOut(request("login/logout", {{"z", "alice"}})), "b"), "退出成功");
    EXPECT_EQ(textOf(accounts().reportRole(request("user/setRole", role)), "code"), "0");
    EXPECT_EQ(
        textOf(accounts().subAccounts(request("login/iosxiaohao", {{"z", "alice"}, {"c", "778"}})), "code"),
        "0");
    EXPECT_EQ(textOf(accounts().checkRealName(request(
                         "login/idcheck", {{"r", "张三"}, {"i", "alice"}, {"id", "11010519491231002X"}})),
                     "b"),
              "请先登录");
    // Signs in again so that the last refusal comes from the session's age and not from the
    // earlier sign-out.
    accounts().signIn(request("login/dologin", {{"z", "alice"}, {"b", "pw"}}));
    now_ += options_.sessionSeconds + 1;
    EXPECT_EQ(textOf(accounts().reportRole(request("user/setRole", role)), "code"), "0");
}

// The last character is a weighted sum of the first seventeen digits modulo 11. For
// 11010519491231002 the sum is 167, the remainder 2 and the character X, so the same digits ending
// in 1 fail. The other bad values have a small x, only sixteen characters, nothing at all, and a
// letter among the digits.
TEST_F(SdkAccountServiceTest, IdentityNumbersCarryTheirCheckCharacter) {
    EXPECT_TRUE(servers::isIdentityNumber("11010519491231002X"));
    EXPECT_TRUE(servers::isIdentityNumber("110101199003077272"));
    for (const char* bad :
         {"110105194912310021", "11010519491231002x", "1101051949123100", "", "A1010519491231002X"})
        EXPECT_FALSE(servers::isIdentityNumber(bad)) << bad;
}

TEST_F(SdkAccountServiceTest, TheNoticeIsTheLatestOfTheGameOrNone) {
    // Having no notice is not an error: the code is still "1", and null content is what tells the
    // client to show nothing.
    auto none = accounts().notice(request("Sdkmsg/indexios", {{"z", "a"}, {"b", "c"}, {"c", "778"}}));
    EXPECT_EQ(textOf(none, "code"), "1");
    EXPECT_TRUE(valueOf(none).find("data")->find("content")->isNull()) << "no notice to show";

    services_->database().publishNotice("778", "今晚维护");
    // The other game's notice is published last, so a lookup that took the newest row without
    // regard to the game would return the wrong text.
    services_->database().publishNotice("999", "别的游戏");
    auto shown = accounts().notice(request("Sdkmsg/indexios", {{"c", "778"}}));
    const Value* data = valueOf(shown).find("data");
    EXPECT_EQ(data->find("content")->asText(), "今晚维护");
    // No status was given when publishing, so "1" is the default.
    EXPECT_EQ(data->find("status")->asText(), "1");
}

TEST_F(SdkAccountServiceTest, TheLogCarriesNoPasswordOrSession) {
    auto reply = signUpAndIn("alice", "Secret-Pw-9");
    accounts().sendSmsCode(request("login/yzm", {{"b", "13700137000"}, {"c", 4}}));
    // An empty session id would be found in every line and fail the test, so the check cannot pass
    // merely because the reply had none.
    for (const std::string& line : logLines_) {
        EXPECT_EQ(line.find("Secret-Pw-9"), std::string::npos) << line;
        EXPECT_EQ(line.find(textOf(reply, "sid")), std::string::npos) << line;
    }
}

} // namespace

namespace {

// Begins each test with alice signed in, because sub-accounts can be added only under a live
// session. The requests made by add() are all for game "778".
class SdkSubAccountTest : public SdkAccountServiceTest {
protected:
    void SetUp() override {
        SdkAccountServiceTest::SetUp();
        signUpAndIn("alice", "pw");
    }
    servers::SdkReply add(const std::string& nickname, const std::string& who = "alice") {
        return accounts().addSubAccount(request(
            "login/iosaddxiaohao", {{"z", who}, {"c", "778"}, {"e", "chan"}, {"f", "app"}, {"x", nickname}}));
    }
    // Gives the nicknames in the order of the reply. A reply without a "data" array, such as a
    // refusal may be, gives an empty list, while each entry in the array must have a nickname.
    static std::vector<std::string> nicknames(const servers::SdkReply& reply) {
        std::vector<std::string> names;
        if (const Value* data = reply.value().find("data"); data && data->isArray()) {
            for (const Value& sub : data->asArray())
                names.push_back(sub.find("nickname")->asText());
        }
        return names;
    }
};

TEST_F(SdkSubAccountTest, AddingAnswersTheWholeListUpToTen) {
    // The chooser lists first, which makes the account's first sub-account.
    accounts().subAccounts(request("login/iosxiaohao", {{"z", "alice"}, {"c", "778"}}));
    auto first = add("战士");
    EXPECT_EQ(textOf(first, "code"), "1");
    EXPECT_EQ(nicknames(first), (std::vector<std::string>{"小号1", "战士"}))
        << "the first listing's one is kept";
    const Value& added = first.value().find("data")->asArray()[1];
    EXPECT_EQ(added.find("username")->asText(), "alice_778_2");
    EXPECT_EQ(added.find("sign")->asText().size(), 33u);
    EXPECT_EQ(added.find("login_time")->asText(), std::to_string(now_));

    // Two sub-accounts exist already, so numbers 3 to 10 add eight more and fill the list. The
    // assertion stops at the first refusal, since the check of the eleventh would mean nothing
    // after it.
    for (int i = 3; i <= 10; ++i)
        ASSERT_EQ(textOf(add("号" + std::to_string(i)), "code"), "1") << i;
    auto full = add("十一");
    EXPECT_EQ(textOf(full, "code"), "0");
    EXPECT_EQ(textOf(full, "msg"), "数量已达上限");
    // Lists again to show that the refused eleventh was not stored.
    auto listed = accounts().subAccounts(request("login/iosxiaohao", {{"z", "alice"}, {"c", "778"}}));
    EXPECT_EQ(nicknames(listed).size(), 10u);
}

TEST_F(SdkSubAccountTest, NicknamesAndSessionsAreChecked) {
    // The limit is eight UTF-16 units, not bytes or characters. A Chinese character is one unit,
    // so eight pass and nine fail; each four-byte character is two, so four make 8 and a further
    // "x" makes 9. A space is allowed here, unlike in account names, but empty text, control
    // characters and invalid UTF-8 are not. Four of the cases are accepted, so the ceiling of ten
    // does not come into play.
    struct Case {
        std::string nickname;
        bool accepted;
    } cases[] = {{"", false},
                 {"12345678", true},
                 {"123456789", false},
                 {"八个汉字八个汉字", true},
                 {"九个汉字九个汉字九", false},
                 {"a b", true},
                 {std::string("a\x01", 2), false},
                 {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true}, // 8 units
                 {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", false},
                 {"\xFF\xFE", false}};
    for (const Case& c : cases)
        EXPECT_EQ(textOf(add(c.nickname), "code"), c.accepted ? "1" : "0") << c.nickname;
    accounts().signOut(request("login/logout", {{"z", "alice"}}));
    auto refused = add("后来");
    EXPECT_EQ(textOf(refused, "code"), "0");
    EXPECT_EQ(textOf(refused, "msg"), "添加失败，请先登录");
    // Mallory never signed up in this test, so there is no session to add under.
    EXPECT_EQ(textOf(add("别人的", "mallory"), "code"), "0");
}

} // namespace

TEST_F(SdkAccountServiceTest, RealNameAndCancelFlagsPerAccount) {
    signUpAndIn("alice", "pw");
    // The flag is changed in the database after the sign-up, and the next sign-in must report the
    // stored value.
    services_->database().setIsCancel("alice", "1");
    auto reply = accounts().signIn(request("login/dologin", {{"z", "alice"}, {"b", "pw"}}));
    EXPECT_EQ(textOf(reply, "rz"), "1");
    EXPECT_EQ(textOf(reply, "ic"), "1");
    services_->database().setRealNameVerified("alice", true);
    EXPECT_EQ(textOf(accounts().signIn(request("login/dologin", {{"z", "alice"}, {"b", "pw"}})), "rz"), "0");

    // New accounts take the options' flags.
    options_.newAccountsVerified = true;
    options_.newAccountsIsCancel = "1";
    start();
    auto bob = signUpAndIn("bob", "pw");
    EXPECT_EQ(textOf(bob, "rz"), "0");
    EXPECT_EQ(textOf(bob, "ic"), "1");
}

TEST_F(SdkAccountServiceTest, NoticesCarryTheirIdStatusAndNullContent) {
    auto& db = services_->database();
    // publishNotice returns the new notice's id, which the reply carries as text.
    const auto once = db.publishNotice("778", std::string("只看一次"), "0");
    auto reply = accounts().notice(request("Sdkmsg/indexios", {{"c", "778"}}));
    const Value* data = valueOf(reply).find("data");
    EXPECT_EQ(data->find("id")->asText(), std::to_string(once));
    EXPECT_EQ(data->find("status")->asText(), "0");
    EXPECT_EQ(data->find("content")->asText(), "只看一次");

    // An empty game means every game, and this notice is newer than the game's own, so it is the
    // one returned. Its missing content arrives as null, while its id is still given.
    const auto hidden = db.publishNotice("", std::nullopt, "1");
    auto latest = accounts().notice(request("Sdkmsg/indexios", {{"c", "778"}}));
    data = valueOf(latest).find("data");
    EXPECT_EQ(data->find("id")->asText(), std::to_string(hidden)) << "a notice for every game counts too";
    EXPECT_TRUE(data->find("content")->isNull());
}

TEST_F(SdkAccountServiceTest, ExpiredSessionsAreDeletedAndTheFileIsTheOwnersAlone) {
    for (int i = 0; i < 5; ++i)
        signUpAndIn("user" + std::to_string(i), "pw");
    EXPECT_EQ(services_->database().sessionCount(), 5);
    // All five sessions are now too old, but their rows stay until something removes them; the
    // next sign-in does so and adds its own, which leaves one.
    now_ += options_.sessionSeconds + 1;
    signUpAndIn("late", "pw");
    EXPECT_EQ(services_->database().sessionCount(), 1) << "the sign-in swept the expired rows";

    struct stat status {};
    ASSERT_EQ(::stat(options_.databasePath.c_str(), &status), 0);
    // The mask drops the file-type bits and keeps the permissions: 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}
