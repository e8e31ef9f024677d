// The input checks of the three forms, in their order, with their messages: what the user types,
// what the main button then shows, and that nothing is sent while a check fails.

#include "tests/sdk/account/SignInFixture.h"

namespace signin {
namespace {

using platform::testkit::Gallery;

// One row of the table: a form, what is typed into it and what should come of it.
struct Case {
    // Used twice: with its hyphens in the name of the captured picture, and with underscores in
    // the name of the test.
    const char* name;
    // The form by its panel style: 0 signs in, 1 signs up by name, 2 signs up by phone.
    std::int64_t style;
    std::string userName; // loginName or registerName
    std::string password;
    // Typed only on the phone form, since the others have no such field.
    std::string code;
    // Has no effect on the sign-in form, where the box is not touched.
    bool ticked;
    const char* message; // nullptr: every check passes and the request goes out
};

class SignInChecksTest : public SignInFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SignInChecksTest, TheFirstFailingCheckShowsItsMessageAndNothingIsSent) {
    const Case& c = GetParam();
    Results results;
    openAndSettle(results);
    auto p = panel();
    // Signing up opens the phone form first, and the form by name is reached from there. That is
    // why style 1 takes two taps and style 2 only one.
    if (c.style == 1) {
        tapTitled("注册账号");
        tapTitled("用户名注册 ›");
    } else if (c.style == 2) {
        tapTitled("注册账号");
    }
    ASSERT_EQ(p->UsingStyle(), c.style);
    if (c.style == 0) {
        ui_.type(p->loginName(), c.userName);
        ui_.type(p->loginPwd(), c.password);
    } else {
        ui_.type(p->registerName(), c.userName);
        ui_.type(p->registerpwd(), c.password);
        if (c.style == 2)
            ui_.type(p->signCode(), c.code);
        // A tap toggles the box, so it is tapped only when its state differs from the wanted one.
        // The test therefore does not depend on how the box starts out.
        if (p->selectBtn()->isSelected() != c.ticked)
            ui_.tap(p->selectBtn());
    }
    tapTitled(c.style == 0 ? "登录" : "立即注册");

    const char* path = c.style == 0 ? kSignIn : c.style == 1 ? "login/register" : "login/phoneRegister";
    if (c.message) {
        EXPECT_TRUE(toasted(c.message)) << c.name;
        // Counts every request, not just the one to this form's path.
        EXPECT_EQ(net_.count(), 0U) << c.name;
        EXPECT_EQ(p->UsingStyle(), c.style) << "a failed check leaves the style";
        const auto& name = c.style == 0 ? p->loginName() : p->registerName();
        EXPECT_EQ(name->text(), c.userName) << "and the fields";
        Gallery::capture(std::string("account-signin-check-") + c.name);
    } else {
        EXPECT_EQ(sentTo(path), 1U) << c.name;
        // The panel moves on to 3 when signing in and to 4 when signing up, as soon as the request
        // is out.
        EXPECT_EQ(p->UsingStyle(), c.style == 0 ? 3 : 4);
        EXPECT_EQ(p->currentUserName(), c.userName);
        EXPECT_EQ(p->currenPwd(), c.password);
        const auto fields = lastFields();
        // The lookups below follow the found pointer directly, so the body must first be known to
        // be an object.
        ASSERT_TRUE(fields.isObject());
        EXPECT_EQ(fields.find("z")->asText(), c.userName);
        EXPECT_EQ(fields.find("b")->asText(), c.password);
        if (c.style == 2) {
            EXPECT_EQ(fields.find("i")->asText(), c.code);
        }
    }
}

// Rows with two mistakes fix the order: a short name with a short password gets the password's
// message. Lengths sit right at the limit: five characters fail and six pass. Three emoji of two
// UTF-16 units each make six and pass, and so does "  ab  " with its blanks. Sign-in tests only
// for emptiness, so the password "x" goes out. A phone number needs 11 digits, with 10 and 12 as
// the failing neighbours.
const Case kCases[] = {
    // Sign-in: the password is tested first.
    {"signin-both-empty", 0, "", "", "", true, "密码不能为空"},
    {"signin-no-password", 0, "player01", "", "", true, "密码不能为空"},
    {"signin-no-name", 0, "", "secret1", "", true, "用户名不能为空"},
    {"signin-filled", 0, "player01", "x", "", true, nullptr},
    // Sign-up by name: lengths in UTF-16 units, blanks count, any characters pass.
    {"name-short-password", 1, "player01", "12345", "", true, "密码不少于6位"},
    {"name-both-short", 1, "short", "12345", "", true, "密码不少于6位"},
    {"name-short-name", 1, "short", "123456", "", true, "用户名不少于6位"},
    {"name-not-ticked", 1, "player01", "123456", "", false, "请确认协议"},
    {"name-blanks", 1, "  ab  ", "a b c ", "", true, nullptr},
    {"name-two-unit-characters", 1, "\U0001F600\U0001F600\U0001F600", "六个汉字密码", "", true, nullptr},
    // Sign-up by phone.
    {"phone-short-password", 2, "13800138000", "12345", "1234", true, "密码不少于6位"},
    {"phone-no-code", 2, "13800138000", "123456", "", true, "验证码不能为空"},
    {"phone-ten-digits", 2, "1380013800", "123456", "1234", true, "手机号码位数不对"},
    {"phone-twelve-digits", 2, "138001380001", "123456", "1234", true, "手机号码位数不对"},
    {"phone-not-ticked", 2, "13800138000", "123456", "1234", false, "请确认协议"},
    {"phone-filled", 2, "13800138000", "123456", "1234", true, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Forms, SignInChecksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             // Test names may not contain hyphens, so "signin-both-empty" is
                             // registered as signin_both_empty.
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace signin
