// The account requests on the scripted network: what each one sends, and which callback each
// answer of the server reaches (or does not), with the toasts and the remembered accounts.

#include "sdk/api/PVLoginAPI.h"

#include "platform/foundation/UserDefaults.h"
#include "sdk/core/RememberedAccounts.h"
#include "sdk/core/ShareVale.h"
#include "tests/sdk/api/RequestFixture.h"

#include <functional>
#include <vector>

using platform::Array;
using platform::Dictionary;
using platform::Value;
using requesttest::Answer;
using requesttest::nameOf;
using requesttest::Seen;

namespace {

// Having the type ReplyText lets it stand in a conditional expression beside a ReplyText holding a
// value, as the sign-up checks do.
const ReplyText absent = std::nullopt;

// One answer of the server and what the caller must see.
struct Row {
    // Selects how the request is answered; the bodies themselves come from the answer function
    // given to runTable.
    Answer answer;
    int successes;
    int failures;
    // The message and code are compared only in rows that expect a failure.
    ReplyText message;
    ReplyText code;
    // Without a value the row makes no statement about toasts; it does not demand that none
    // appears.
    std::optional<std::string> toast;
};

class PVLoginAPITest : public requesttest::RequestFixture {
protected:
    // The name is set after the base set-up. Requests that take no user name as an argument, such
    // as the sign-out and the role report, are expected to send "alice".
    void SetUp() override {
        RequestFixture::SetUp();
        ShareVale::sharedInstance()->setUserName(std::string("alice"));
    }

    // Runs one request per row, answers it, and checks the callbacks and the toast.
    void runTable(const char* family, const std::vector<Row>& rows, const std::function<void(Seen&)>& send,
                  const std::function<void(Answer)>& answer) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(family) + ", " + nameOf(row.answer));
            // A fresh record for each row, so counts do not add up across rows. The callbacks made
            // by send hold a reference to it and run while the row is answered, so it has to live
            // until the checks are done.
            Seen seen;
            send(seen);
            answer(row.answer);
            EXPECT_EQ(seen.successes, row.successes);
            EXPECT_EQ(seen.failures, row.failures);
            if (row.failures > 0) {
                EXPECT_EQ(seen.message, row.message);
                EXPECT_EQ(seen.code, row.code);
            }
            if (row.toast) {
                EXPECT_TRUE(toastShown(*row.toast)) << *row.toast;
            }
            ui_.advance(3); // every toast has faded and gone before the next row
        }
    }
};

TEST_F(PVLoginAPITest, EachRequestSendsItsFieldsToItsPath) {
    // The role report takes no role argument: it reads this stored entry, which must exist before
    // the request is sent. The entry has no values for the report's "x" and "h", which therefore
    // go out as empty text.
    platform::UserDefaults::standard()->set(
        "roleInfo",
        Dictionary{{"roleId", "r-1"}, {"roleName", "剑客"}, {"roleLevel", "12"}, {"zoneId", "z9"}});
    const std::string id = requesttest::advertisingId;
    // The same letter can carry different things on different paths: "z" is the user name for
    // sign-in but "app-9" for the SMS code. Each row therefore spells out its whole set of fields.
    // In the second sign-in row, an absent name and password are sent as empty text, not left out.
    struct Case {
        const char* path;
        std::function<void()> send;
        Dictionary fields;
    };
    const Case cases[] = {
        {"login/dologin",
         [] { PVLoginAPI::LonginWithUsername(std::string("bob"), std::string("pw 1"), nullptr, nullptr); },
         {{"z", "bob"}, {"b", "pw 1"}, {"c", "3"}, {"d", "778"}, {"e", id}, {"f", "chan-1"}, {"x", "app-9"}}},
        {"login/dologin",
         [] { PVLoginAPI::LonginWithUsername(std::nullopt, std::nullopt, nullptr, nullptr); },
         {{"z", ""}, {"b", ""}, {"c", "3"}, {"d", "778"}, {"e", id}, {"f", "chan-1"}, {"x", "app-9"}}},
        {"login/register",
         [] { PVLoginAPI::registerNewWithUsername(std::string("bob"), std::string("pw"), nullptr, nullptr); },
         {{"z", "bob"},
          {"b", "pw"},
          {"c", "3"},
          {"d", "778"},
          {"e", id},
          {"f", "chan-1"},
          {"x", "app-9"},
          {"h", "12"}}},
        {"login/yzm",
         [] { PVLoginAPI::getAuthCodeWithPhoneNumber(std::string("13800000000"), nullptr, nullptr); },
         {{"z", "app-9"}, {"b", "13800000000"}, {"c", 4}}},
        {"login/phoneRegister",
         [] {
             PVLoginAPI::registerNewWithPhoneNumber(std::string("13800000000"), std::string("123456"),
                                                    std::string("pw"), nullptr, nullptr);
         },
         {{"z", "13800000000"},
          {"i", "123456"},
          {"b", "pw"},
          {"c", "3"},
          {"d", "778"},
          {"e", id},
          {"f", "chan-1"},
          {"x", "app-9"},
          {"h", "12"}}},
        {"login/idcheck",
         [] {
             PVLoginAPI::postRealNameToServerWithRealName(
                 std::string("张三"), std::string("11010519491231002X"), nullptr, nullptr);
         },
         {{"r", "张三"}, {"i", "alice"}, {"id", "11010519491231002X"}}},
        {"login/logout",
         [] { PVLoginAPI::LonginOutSendToService(); },
         {{"z", "alice"}, {"b", "3"}, {"c", "778"}, {"e", "chan-1"}, {"f", "app-9"}, {"h", "12"}, {"d", id}}},
        {"user/setRole",
         [] { PVLoginAPI::SetRoleInfoWithInfosuccess(nullptr, nullptr); },
         {{"z", "alice"},
          {"b", "778"},
          {"c", "r-1"},
          {"d", "剑客"},
          {"e", "12"},
          {"f", "z9"},
          {"x", ""},
          {"h", ""},
          {"i", "app-9"}}},
        {"login/iosxiaohao",
         [] { PVLoginAPI::getSubNameListWithUserName(std::string("alice"), nullptr, nullptr); },
         {{"z", "alice"}, {"c", "778"}, {"e", "chan-1"}, {"f", "app-9"}}},
        {"Sdkmsg/indexios",
         [] { PVLoginAPI::GetNoticeWithSuccess(nullptr, nullptr); },
         {{"z", "alice"}, {"b", "chan-1"}, {"c", "778"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.send();
        // No request here is answered. The checks read the latest one, so those still pending from
        // earlier rows do not disturb them.
        EXPECT_EQ(lastUrl(), requesttest::apiRoot + c.path);
        // The whole dictionary is compared, so an extra field fails the row just as a missing or
        // changed one does.
        EXPECT_EQ(lastFields(), Value(c.fields));
    }
}

// Sign-in sends its "c" as the text "3"; here the value has to be an integer, so the kind is
// checked apart from the value.
TEST_F(PVLoginAPITest, TheSmsCodeTypeIsTheNumberFourNotText) {
    PVLoginAPI::getAuthCodeWithPhoneNumber(std::string("13800000000"), nullptr, nullptr);
    const Value fields = lastFields();
    const Value* type = fields.find("c");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isInteger());
    EXPECT_EQ(type->asInteger(), 4);
}

// An undecodable reply reaches neither callback, so a caller waiting for one hears nothing. A
// refusal hands on the reply's "x" as the message and its "z" as the code, while an unreachable
// server gives a fixed message with "501" and also a toast.
TEST_F(PVLoginAPITest, SignInOutcomes) {
    // Kept outside the table so that the accepted row's record can be examined after all rows have
    // run; the later rows call no success and leave it alone.
    std::shared_ptr<LoginResult> record;
    runTable(
        "sign-in",
        {
            {Answer::Accepted, 1, 0, absent, absent, std::nullopt},
            {Answer::Refused, 0, 1, std::string("密码错误"), std::string("-2"), std::nullopt},
            {Answer::Undecodable, 0, 0, absent, absent, std::nullopt},
            {Answer::Unreachable, 0, 1, std::string("无法连接服务器"), std::string("501"),
             std::string("无法连接服务器")},
        },
        [&](Seen& seen) {
            PVLoginAPI::LonginWithUsername(
                std::string("bob"), std::string("pw"),
                [&](const std::shared_ptr<LoginResult>& r) {
                    ++seen.successes;
                    record = r;
                },
                [&](const ReplyText& m, const ReplyText& c) { seen.failed(m, c); });
        },
        [&](Answer a) {
            // The first reply is used for the accepted row, the second for the refused one.
            answerCoded(a, Dictionary{{"z", "1"}, {"b", "bob"}, {"c", "pw"}, {"sid", 7071}, {"d", "sg"}},
                        Dictionary{{"z", "-2"}, {"x", "密码错误"}});
        });
    ASSERT_TRUE(record);
    // The server sent the number 7071; the record holds it as text.
    EXPECT_EQ(record->sid(), "7071");
    // Only the accepted sign-in wrote the remembered accounts.
    EXPECT_EQ(RememberedAccounts::load(), (RememberedAccounts::List{{"bob", "pw"}}));
}

TEST_F(PVLoginAPITest, SignInNetworkFailureToastsAfterTheFailureCallback) {
    // Starts as true so that the test also fails if the failure callback is never called.
    bool toastBeforeCallback = true;
    PVLoginAPI::LonginWithUsername(
        std::string("bob"), std::string("pw"), nullptr,
        [&](const ReplyText&, const ReplyText&) { toastBeforeCallback = toastShown("无法连接服务器"); });
    net_.fail(net_.last(), platform::urlLoading::timedOut);
    // Delivers the failure; the callback and then the toast happen in here.
    platform::testkit::runDue();
    EXPECT_FALSE(toastBeforeCallback);
    EXPECT_TRUE(toastShown("无法连接服务器"));
}

// The three requests share one table because they treat their answers alike. Unlike sign-in, an
// undecodable reply does reach the failure callback, with no message at all.
TEST_F(PVLoginAPITest, SignUpAndSmsCodeOutcomes) {
    const Value accepted = Dictionary{{"z", "1"}, {"b", "bob"}, {"c", "pw"}, {"d", "注册成功"}};
    const Value refused = Dictionary{{"z", 1}, {"d", "用户名已存在"}}; // a number is not "1"
    // The code is absent in every row because these failure callbacks pass a message only.
    const std::vector<Row> rows = {
        {Answer::Accepted, 1, 0, absent, absent, std::nullopt},
        {Answer::Refused, 0, 1, std::string("用户名已存在"), absent, std::nullopt},
        {Answer::Undecodable, 0, 1, absent, absent, std::nullopt},
        {Answer::Unreachable, 0, 1, std::string("无法链接服务器"), absent, std::nullopt},
    };
    struct Family {
        const char* name;
        std::function<void(PVLoginAPI::RegisterSuccess, PVLoginAPI::MessageFailure)> send;
        // True where the success record holds just the message, although the reply carries a name
        // and a code as well.
        bool messageOnly;
    };
    const Family families[] = {
        {"sign-up by name",
         [](auto s, auto f) {
             PVLoginAPI::registerNewWithUsername(std::string("bob"), std::string("pw"), s, f);
         },
         false},
        {"sign-up by phone",
         [](auto s, auto f) {
             PVLoginAPI::registerNewWithPhoneNumber(std::string("13800000000"), std::string("1234"),
                                                    std::string("pw"), s, f);
         },
         false},
        {"SMS code", [](auto s, auto f) { PVLoginAPI::getAuthCodeWithPhoneNumber(std::string("138"), s, f); },
         true},
    };
    for (const Family& family : families) {
        // Declared inside the loop, so a record left by one family cannot pass for the next one's.
        std::shared_ptr<RegisterResult> record;
        runTable(
            family.name, rows,
            [&](Seen& seen) {
                family.send(
                    [&](const std::shared_ptr<RegisterResult>& r) {
                        ++seen.successes;
                        record = r;
                    },
                    [&](const ReplyText& m) { seen.failed(m); });
            },
            [&](Answer a) { answerCoded(a, accepted, refused); });
        ASSERT_TRUE(record) << family.name;
        // The message comes from the reply's "d".
        EXPECT_EQ(record->mesage(), "注册成功") << family.name;
        EXPECT_EQ(record->userName(), family.messageOnly ? absent : ReplyText("bob")) << family.name;
        EXPECT_EQ(record->code(), family.messageOnly ? absent : ReplyText("1")) << family.name;
    }
}

// Here the server's text is in "b" for acceptance and refusal alike, and failures carry no code.
// As with sign-in, an undecodable reply calls nobody.
TEST_F(PVLoginAPITest, RealNameOutcomes) {
    // Holds the success message beyond the table; absent until the accepted row has run, so the
    // last check also proves that the message was passed on.
    ReplyText accepted;
    runTable(
        "real-name",
        {
            {Answer::Accepted, 1, 0, absent, absent, std::nullopt},
            {Answer::Refused, 0, 1, std::string("身份证号码有误"), absent, std::nullopt},
            {Answer::Undecodable, 0, 0, absent, absent, std::nullopt},
            {Answer::Unreachable, 0, 1, std::string("无法连接服务器"), absent, std::string("无法连接服务器")},
        },
        [&](Seen& seen) {
            PVLoginAPI::postRealNameToServerWithRealName(
                std::string("张三"), std::string("110"),
                [&](const ReplyText& m) {
                    ++seen.successes;
                    accepted = m;
                },
                [&](const ReplyText& m) { seen.failed(m); });
        },
        [&](Answer a) {
            answerCoded(a, Dictionary{{"z", "1"}, {"b", "认证成功"}},
                        Dictionary{{"z", "0"}, {"b", "身份证号码有误"}});
        });
    EXPECT_EQ(accepted, "认证成功");
}

// A refusal reports the fixed text "获取失败", not the server's "x", together with the reply's code
// turned into text. An undecodable reply is a failure with the same text but no code.
TEST_F(PVLoginAPITest, NoticeOutcomes) {
    std::shared_ptr<GetNotice> notice;
    runTable(
        "notice",
        {
            {Answer::Accepted, 1, 0, absent, absent, std::nullopt},
            {Answer::Refused, 0, 1, std::string("获取失败"), std::string("1"), std::nullopt},
            {Answer::Undecodable, 0, 1, std::string("获取失败"), absent, std::nullopt},
            {Answer::Unreachable, 0, 1, std::string("无法链接服务器"), std::string("501"), std::nullopt},
        },
        [&](Seen& seen) {
            PVLoginAPI::GetNoticeWithSuccess(
                [&](const std::shared_ptr<GetNotice>& n) {
                    ++seen.successes;
                    notice = n;
                },
                [&](const ReplyText& m, const ReplyText& c) { seen.failed(m, c); });
        },
        [&](Answer a) {
            // This reply is answered through the JSON helper, not the coded one used for sign-in,
            // and its accepted code must be the text "1".
            answerJson(a,
                       Dictionary{{"code", "1"},
                                  {"data", Dictionary{{"content", "维护"}, {"status", 1}, {"id", 5}}}},
                       Dictionary{{"code", 1}, {"msg", "x"}}); // the number 1 is a refusal
        });
    ASSERT_TRUE(notice);
    // Both values arrive as numbers, 1 and 5, and are kept as text.
    EXPECT_EQ(notice->status(), "1");
    EXPECT_EQ(notice->noticeId(), "5");
}

TEST_F(PVLoginAPITest, SignOutClearsTheUserNameOnEveryReplyButNotOnANetworkFailure) {
    for (Answer answer : {Answer::Accepted, Answer::Refused, Answer::Undecodable, Answer::Unreachable}) {
        SCOPED_TRACE(nameOf(answer));
        // Set again in each round, because the round before may have cleared it; otherwise the
        // unreachable case would find an empty name and could not show that it is kept.
        ShareVale::sharedInstance()->setUserName(std::string("alice"));
        PVLoginAPI::LonginOutSendToService();
        // Even a refusal and an undecodable reply count as signed out: what matters is that some
        // reply came back.
        answerCoded(answer, Dictionary{{"z", "1"}}, Dictionary{{"z", "0"}});
        const bool failed = answer == Answer::Unreachable;
        EXPECT_EQ(ShareVale::sharedInstance()->userName(), failed ? "alice" : "");
        EXPECT_EQ(toastShown("退出成功"), !failed);
        // Lets the toast go away. The unreachable round comes last and expects none, so one left
        // over from the round before would fail it.
        ui_.advance(3);
    }
}

// More lenient than the sign-in, where the number 1 would not do: "1 ok" reads as 1 and is
// accepted. "11" reads as 11, not as a leading 1, and is refused, as is a reply without a code.
TEST_F(PVLoginAPITest, RoleReportReadsTheIntegerAtTheStartOfCode) {
    struct Case {
        const char* what;
        Answer answer;
        Value reply;
        int successes;
        int failures;
        ReplyText message;
    };
    // Refusals give the fixed text "信息错误" even when the reply has its own "msg". An undecodable
    // reply reaches neither callback.
    const Case cases[] = {
        {"integer code", Answer::Accepted, Dictionary{{"code", 1}}, 1, 0, absent},
        {"text code", Answer::Accepted, Dictionary{{"code", "1"}}, 1, 0, absent},
        {"code with trailing text", Answer::Accepted, Dictionary{{"code", "1 ok"}}, 1, 0, absent},
        {"code 0", Answer::Accepted, Dictionary{{"code", 0}, {"msg", "x"}}, 0, 1, std::string("信息错误")},
        {"code 11", Answer::Accepted, Dictionary{{"code", "11"}}, 0, 1, std::string("信息错误")},
        {"no code", Answer::Accepted, Dictionary{{"z", "1"}}, 0, 1, std::string("信息错误")},
        {"undecodable", Answer::Undecodable, Value(), 0, 0, absent},
        {"unreachable", Answer::Unreachable, Value(), 0, 1, std::string("无法链接服务器")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen seen;
        PVLoginAPI::SetRoleInfoWithInfosuccess([&] { ++seen.successes; },
                                               [&](const ReplyText& m) { seen.failed(m); });
        // The same reply is given for both outcomes, so the code in the body decides the result.
        answerCoded(c.answer, c.reply, c.reply);
        EXPECT_EQ(seen.successes, c.successes);
        EXPECT_EQ(seen.failures, c.failures);
        // Compared in every case, unlike in runTable: where no failure is expected, the message
        // must still be absent.
        EXPECT_EQ(seen.message, c.message);
    }
}

TEST_F(PVLoginAPITest, SubAccountListCallsOnlyOnAnAcceptedReply) {
    // Three elements, of which the middle one is not an object and is left out, giving a count of
    // 2. The last has neither a sign nor a login time and is still listed.
    const Value two = Dictionary{
        {"code", "1"},
        {"data",
         Array{Dictionary{{"nickname", "小号1"}, {"username", "a_1"}, {"sign", "xS1"}, {"login_time", 17}},
               "not an object", Dictionary{{"nickname", "小号2"}, {"username", "a_2"}}}}};
    struct Case {
        const char* what;
        Answer answer;
        int successes;
        Value reply;
        std::size_t count;
    };
    // An empty list and a missing "data" both count as success with no sub-accounts. The code has
    // to be the text "1"; the number 1 is refused here, though the role report takes it.
    const Case cases[] = {
        {"two sub-accounts", Answer::Accepted, 1, two, 2},
        {"empty list", Answer::Accepted, 1, Dictionary{{"code", "1"}, {"data", Array{}}}, 0},
        {"no data", Answer::Accepted, 1, Dictionary{{"code", "1"}}, 0},
        {"refused", Answer::Refused, 0, Dictionary{{"code", "0"}, {"data", Array{}}}, 0},
        {"numeric code", Answer::Refused, 0, Dictionary{{"code", 1}, {"data", Array{}}}, 0},
        {"undecodable", Answer::Undecodable, 0, Value(), 0},
        {"unreachable", Answer::Unreachable, 0, Value(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen seen;
        // New for each case, so it stays empty when the success callback is not called and the
        // expected count of 0 holds.
        DMNSubNameModel::List list;
        PVLoginAPI::getSubNameListWithUserName(
            std::string("alice"),
            [&](const DMNSubNameModel::List& l) {
                ++seen.successes;
                list = l;
            },
            [&](const ReplyText& m) { seen.failed(m); });
        answerGzip(c.answer, c.reply, c.reply);
        EXPECT_EQ(seen.successes, c.successes);
        // The same for all cases: the failure callback is not called even when the server is
        // unreachable, so a caller cannot count on it to end a wait.
        EXPECT_EQ(seen.failures, 0);
        EXPECT_EQ(list.size(), c.count);
        if (c.count == 2) {
            EXPECT_EQ(list[0]->username(), "a_1");
            // The first character of "xS1" is dropped on the way into the record.
            EXPECT_EQ(list[0]->sign(), "S1");
            EXPECT_EQ(list[0]->login_time(), "17");
            EXPECT_EQ(list[1]->username(), "a_2");
        }
    }
}

// The end of the list is the latest sign-in. With A, B, C stored, signing in as B gives A, C, B
// with the new password in place of the old, so no name appears twice.
TEST_F(PVLoginAPITest, RememberedAccountsMoveTheSignedInNameToTheEnd) {
    using List = RememberedAccounts::List;
    struct Case {
        const char* what;
        std::optional<List> stored;
        Value reply;
        List expected;
    };
    const List abc{{"A", "a"}, {"B", "b"}, {"C", "c"}};
    // The name and password returned by the server win over the typed ones; only a reply lacking
    // them falls back to "typed" and "typed-pw". The refused case names a stored account with
    // another password, so a wrongly made update would show.
    const Case cases[] = {
        {"known name moves to the end with the new password", abc,
         Dictionary{{"z", "1"}, {"b", "B"}, {"c", "b2"}}, List{{"A", "a"}, {"C", "c"}, {"B", "b2"}}},
        {"new name is appended", abc, Dictionary{{"z", "1"}, {"b", "D"}, {"c", "d"}},
         List{{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}}},
        {"no stored list", std::nullopt, Dictionary{{"z", "1"}, {"b", "A"}, {"c", "a"}}, List{{"A", "a"}}},
        {"reply without name or password keeps what was sent", abc, Dictionary{{"z", "1"}},
         List{{"A", "a"}, {"B", "b"}, {"C", "c"}, {"typed", "typed-pw"}}},
        {"refused sign-in changes nothing", abc, Dictionary{{"z", "0"}, {"b", "A"}, {"c", "zz"}}, abc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces whatever the case before left behind. A case without a stored list begins with
        // an empty one.
        RememberedAccounts::store(c.stored.value_or(List{}));
        PVLoginAPI::LonginWithUsername(std::string("typed"), std::string("typed-pw"), nullptr, nullptr);
        // Accepted only means here that the reply is delivered; its "z" decides whether the
        // sign-in succeeded, as in the refused case.
        answerCoded(Answer::Accepted, c.reply, c.reply);
        EXPECT_EQ(RememberedAccounts::load(), c.expected);
    }
}

// Three requests put secrets on different routes: sent and returned by a sign-in, returned in a
// sub-account list, and sent in a sign-up that fails. The log is searched once they have all run.
TEST_F(PVLoginAPITest, TheLogNeverCarriesPasswordsSessionIdsOrSigns) {
    PVLoginAPI::LonginWithUsername(std::string("bob"), std::string("pw-Secret-1"), nullptr, nullptr);
    answerCoded(
        Answer::Accepted,
        Dictionary{{"z", "1"}, {"b", "bob"}, {"c", "pw-Secret-1"}, {"sid", "SID-abcdef"}, {"d", "SIGN-xyz"}},
        Value());
    PVLoginAPI::getSubNameListWithUserName(std::string("bob"), nullptr, nullptr);
    answerGzip(
        Answer::Accepted,
        Dictionary{{"code", "1"}, {"data", Array{Dictionary{{"username", "b_1"}, {"sign", "xSUBSIGN-1"}}}}},
        Value());
    // Takes the failure path, where the request's own fields must stay out of the log too.
    PVLoginAPI::registerNewWithUsername(std::string("bob"), std::string("pw-Secret-2"), nullptr, nullptr);
    answerCoded(Answer::Unreachable, Value(), Value());
    // "SUBSIGN-1" is written without its leading x, so it matches the sign both as received and as
    // stored after the first character is dropped.
    for (const char* secret : {"pw-Secret-1", "pw-Secret-2", "SID-abcdef", "SIGN-xyz", "SUBSIGN-1"})
        EXPECT_TRUE(log_.never(secret));
}

} // namespace
