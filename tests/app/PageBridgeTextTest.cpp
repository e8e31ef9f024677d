// The two texts of the page bridge: what the page posts (PageMessage) and the script that answers
// it (PageCallback), read and written as the page would see them.

#include "app/PageCallback.h"
#include "app/PageMessage.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <string>

using platform::Value;

namespace {

// Checks the bridge's two text conversions as plain functions, with no page or engine running.
// Outgoing, a callback is built, written as JSON and then wrapped in a single-quoted script
// string, and each of the last two steps adds its own layer of backslashes. Incoming, a body
// becomes a message whose fields are read as text, or is refused with a reason.
struct EscapeCase {
    const char* what;
    std::string text;
    std::string escaped;
};

TEST(PageCallbackText, EscapesEverythingThatEndsASingleQuotedString) {
    // U+2027 and U+202A share the bytes E2 80 with the two separators, so the third byte has to
    // decide; the cut text has no third byte and must not be read past its end. The explicit
    // length 4 keeps the text going beyond its NUL.
    const EscapeCase cases[] = {
        {"plain", "abc 中文", "abc 中文"},
        {"backslash", R"(a\b)", R"(a\\b)"},
        {"single quote", "O'Brien", R"(O\'Brien)"},
        {"double quote stays", R"("x")", R"("x")"},
        {"line feed", "a\nb", R"(a\nb)"},
        {"carriage return", "a\rb", R"(a\rb)"},
        {"line separator", "a\u2028b", R"(a\u2028b)"},
        {"paragraph separator", "a\u2029b", R"(a\u2029b)"},
        {"other control", std::string("a\0b\x1f", 4), R"(a\u0000b\u001f)"},
        {"neighbours of U+2028 stay", "\u2027\u202a", "\u2027\u202a"},
        {"cut UTF-8 at the end", "\xe2\x80", "\xe2\x80"},
        {"quote after a backslash", R"(\')", R"(\\\')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageCallback::escapeForSingleQuotedScript(c.text), c.escaped) << c.what;
}

TEST(PageCallbackText, WritesCompactJsonWithSlashesAsTheyAreInsideTheCall) {
    auto callback = PageCallback::make(
        PageCallback::kLoginNotify,
        Value(platform::Dictionary{{"super_user_id", "O'Neil\u2028/1"}, {"token", "t\\k"}}));
    auto json = PageCallback::jsonText(callback);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, R"({"action":"loginNotify","data":{"super_user_id":"O'Neil)"
                     "\u2028"
                     R"(/1","token":"t\\k"}})");
    EXPECT_EQ(
        PageCallback::script(*json),
        R"(CallbackFromIOS('{"action":"loginNotify","data":{"super_user_id":"O\'Neil\u2028/1","token":"t\\\\k"}}'))");

    auto empty = PageCallback::jsonText(PageCallback::make(PageCallback::kClientLogout));
    EXPECT_EQ(*empty, R"({"action":"clientlogout","data":""})");
}

TEST(PageCallbackText, BadUtf8NeverReachesTheScript) {
    // The bad byte becomes U+FFFD, bytes EF BF BD, and the quote right after it is still escaped.
    auto json = PageCallback::jsonText(PageCallback::make("x", Value(platform::Dictionary{{"v", "a\xff'"}})));
    ASSERT_TRUE(json);
    EXPECT_EQ(PageCallback::script(*json),
              "CallbackFromIOS('{\"action\":\"x\",\"data\":{\"v\":\"a\xef\xbf\xbd\\'\"}}')");
}

TEST(PageMessageText, ReadsEveryFieldAsItsTextForm) {
    auto message = PageMessage::fromBody(
        Value(R"({"action":"pay","data":{"money":6,"role_level":12.5,"good_name":"60钻石","remark":null}})"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->action(), "pay");
    EXPECT_EQ(message->field("money"), "6");
    EXPECT_EQ(message->field("role_level"), "12.5");
    EXPECT_EQ(message->field("good_name"), "60钻石");
    // A null and a missing field read the same, "(null)"; isUsable is how a caller tells such a
    // field from a real value.
    EXPECT_EQ(message->field("remark"), "(null)");
    EXPECT_EQ(message->field("role_id"), "(null)");
    EXPECT_FALSE(message->isUsable("remark"));
    EXPECT_TRUE(message->isUsable("money"));

    auto noData = PageMessage::fromBody(Value(R"({"action":"login"})"));
    ASSERT_TRUE(noData);
    EXPECT_EQ(noData->field("role_id"), "(null)");
    // Data that is a text has no fields, even when the text equals the name asked for.
    auto textData = PageMessage::fromBody(Value(R"({"action":"login","data":"role_id"})"));
    ASSERT_TRUE(textData);
    EXPECT_EQ(textData->field("role_id"), "(null)");
    auto noAction = PageMessage::fromBody(Value(R"({"data":{}})"));
    ASSERT_TRUE(noAction);
    EXPECT_EQ(noAction->action(), "(null)");
}

TEST(PageMessageText, MalformedUnicodeIsReadLeniently) {
    // C3 announces a second byte, but the closing quote follows. Only C3 is replaced, so the
    // string still ends where it should.
    auto badUtf8 = PageMessage::fromBody(Value("{\"action\":\"login\",\"data\":{\"role_name\":\"a\xc3\"}}"));
    ASSERT_TRUE(badUtf8);
    EXPECT_EQ(badUtf8->action(), "login");
    EXPECT_EQ(badUtf8->field("role_name"), "a\xef\xbf\xbd");
    auto loneSurrogate = PageMessage::fromBody(Value(R"({"action":"login","data":{"role_name":"\ud800x"}})"));
    ASSERT_TRUE(loneSurrogate);
    EXPECT_EQ(loneSurrogate->field("role_name"), "\xef\xbf\xbdx");
}

TEST(PageMessageText, WhatIsNoPageMessageIsRefusedWithItsReason) {
    // The padding of the too-long row alone reaches kMaxBodyBytes, so the JSON around it takes the
    // body over the limit.
    std::string deep(600, '[');
    const struct {
        const char* what;
        Value body;
    } cases[] = {
        {"a script object", Value(platform::Dictionary{{"action", "pay"}, {"data", platform::Dictionary{}}})},
        {"a number", Value(1)},
        {"not JSON", Value("login")},
        {"a list", Value(R"(["login"])")},
        {"a bare text", Value(R"("login")")},
        {"too deep", Value(R"({"action":"login","data":)" + deep)},
        {"too long",
         Value(R"({"action":"login","data":{"x":")" + std::string(PageMessage::kMaxBodyBytes, 'x') + "\"}}")},
        {"empty", Value("")},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a reason left by an earlier case cannot pass for this
        // one's.
        std::string reason;
        EXPECT_FALSE(PageMessage::fromBody(c.body, &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

} // namespace
