// The SDK's text services: digests, the signed user-centre query, order numbers, resource paths,
// the GB 18030 URL encoder, validators and trimmers.

#include "platform/foundation/RandomSource.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/Url.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/ShareVale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::testkit::LogCapture;
using platform::testkit::TempAppEnvironment;

// Checks the text helpers of URLEncode against worked values. The fixture tests write a throw-away
// bundle holding a game id and a signing key, pin the clock or the random source where the result
// depends on it, and mostly compare whole strings, so a change of field order, rounding or
// escaping fails at once. The user name and sid reach the query through the shared ShareVale, so a
// test sets them before it asks for the query. The plain tests at the end need no application
// environment.
const char* const kSignKey = "k9Sign#07";

// A bundle with the game id and the signing key, a fixed wall clock and a fixed random source.
class URLEncodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This id is the 778 that the expected queries carry in both gid and gameid.
        env_.writeBundlePlist("PV.plist", platform::Dictionary{{"PORVEL_GAMEID", "778"}});
        env_.writeSettings({{URLEncode::kUserCentreSignKeySetting, kSignKey}});
    }
    // Both sources are static, not part of env_, so an empty function is set to drop the pinned
    // one; a fixed time or number would otherwise leak into later tests.
    void TearDown() override {
        platform::SystemClock::setSource({});
        platform::RandomSource::setSource({});
    }
    // The lambda copies the seconds, since it is called long after this helper has returned.
    static void setNow(double seconds) {
        platform::SystemClock::setSource([seconds] { return seconds; });
    }
    // The requested range is ignored on purpose: it lets a test feed in values such as 4294967295
    // to reach the wrap-around.
    static void setRandom(std::int64_t value) {
        platform::RandomSource::setSource([value](std::int64_t, std::int64_t) { return value; });
    }

    TempAppEnvironment env_;
};

TEST_F(URLEncodeTest, Md5TakesTheBytesUpToTheFirstZero) {
    EXPECT_EQ(URLEncode::md5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(URLEncode::md5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The explicit length 7 keeps the zero and "def" inside the string; built from the bare
    // literal it would already end at "abc" and prove nothing.
    EXPECT_EQ(URLEncode::md5String(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");

    // 0x00 and 0x0f need a leading zero: each byte must give exactly two lower-case digits, so
    // four bytes give eight characters.
    const std::uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(URLEncode::stringFromBytes(bytes, sizeof bytes), "000fa0ff");
    EXPECT_EQ(URLEncode::stringFromBytes(bytes, 0), "");
}

TEST_F(URLEncodeTest, SignedQueryCarriesTheSameWholeSecondsItSigned) {
    auto vale = ShareVale::sharedInstance();
    vale->setUserName("alice");
    vale->setSid("s-42");
    setNow(1700000000.6); // rounds up: a second reading or a truncation would disagree

    // The capture has to exist before the query is built, or a key logged during signing would go
    // unnoticed.
    LogCapture log;
    EXPECT_EQ(URLEncode::getWebViewURLArgument(),
              "?gid=778&gameid=778&sid=s-42&username=alice&logintime=1700000001"
              "&sign=3a93ddd96c3b9a51bec9274be13adb75");
    // Feeding the digest back with the text "1700000001" shows that the signed time is the one
    // printed in logintime.
    EXPECT_TRUE(
        URLEncode::isSignWithUserName("3a93ddd96c3b9a51bec9274be13adb75", "alice", kSignKey, "1700000001"));
    EXPECT_TRUE(log.never(kSignKey));
}

// Neither the name nor the sid is set here, so both fields must hold the literal text "(null)"
// rather than be left out. The time .2 rounds down, the counterpart of the .6 above.
TEST_F(URLEncodeTest, SignedQueryWritesMissingValuesAsNull) {
    setNow(1700000000.2);
    EXPECT_EQ(URLEncode::getWebViewURLArgument(),
              "?gid=778&gameid=778&sid=(null)&username=(null)&logintime=1700000000"
              "&sign=7b71c0392d1b29fd22da924ac5e35db6");
}

// A name the player chose may hold the query's own marks: each value stays one field of the
// address, and a server that decodes the query finds the values that were signed.
TEST_F(URLEncodeTest, SignedQueryEscapesEachValueAndSignsThePlainOnes) {
    struct Case {
        const char* userName;
        const char* sid;
        const char* escapedName;
    };
    const Case cases[] = {
        {"a&sid=forged", "s-1", "a%26sid%3Dforged"},
        {"x#frag", "s=2&x", "x%23frag"},
        {"玩家 一+1%", "s-3", "%E7%8E%A9%E5%AE%B6%20%E4%B8%80%2B1%25"},
        {"plain_name-1.0", "s-4", "plain_name-1.0"},
    };
    setNow(1700000000.2);
    auto vale = ShareVale::sharedInstance();
    for (const auto& c : cases) {
        vale->setUserName(c.userName);
        vale->setSid(c.sid);
        const std::string query = URLEncode::getWebViewURLArgument();
        // The search includes the start of the next field, so the escaped name must fill its field
        // completely; a name cut short or followed by stray text does not match.
        EXPECT_NE(query.find(std::string("&username=") + c.escapedName + "&logintime="), std::string::npos)
            << query;

        const auto url = platform::Url::parse("http://sdk.test/page" + query);
        ASSERT_TRUE(url) << query;
        // Comparing the whole list checks count and order too. Left unescaped, "a&sid=forged"
        // would decode to the name "a" plus an extra sid item. The sign is rebuilt from the plain
        // name, not from its escaped form.
        const std::vector<platform::QueryItem> expected = {
            {"gid", "778"},
            {"gameid", "778"},
            {"sid", c.sid},
            {"username", c.userName},
            {"logintime", "1700000000"},
            {"sign", URLEncode::md5String(std::string("username=") + c.userName + "&appkey=" + kSignKey +
                                          "&logintime=1700000000")},
        };
        EXPECT_EQ(url->queryItems(), expected) << query;
        // A bare # in "x#frag" would start a fragment and take logintime and sign out of the
        // query.
        EXPECT_FALSE(url->fragment()) << query;
    }
}

TEST_F(URLEncodeTest, SignCheckComparesAgainstTheDigestOfTheCheckText) {
    const std::string sign = URLEncode::md5String("username=bob&appkey=key&logintime=123");
    EXPECT_TRUE(URLEncode::isSignWithUserName(sign, "bob", "key", "123"));
    EXPECT_FALSE(URLEncode::isSignWithUserName(sign, "bob", "other", "123"));
    EXPECT_FALSE(URLEncode::isSignWithUserName(sign, "bob", "key", "124"));
    // An absent name is checked as the text "(null)", matching what the query writes for it.
    EXPECT_TRUE(URLEncode::isSignWithUserName(URLEncode::md5String("username=(null)&appkey=key&logintime=1"),
                                              std::nullopt, "key", "1"));
}

TEST_F(URLEncodeTest, OrderNumberIsMillisecondsThenTheRandomPartUnpadded) {
    struct Case {
        std::int64_t random;
        const char* suffix;
    };
    // The suffix is (random + 1000) modulo 2^32, then modulo 10000. For 4294967295 the sum
    // 4294968295 wraps to 999; for 4294966296 it is exactly 2^32 and gives 0.
    const Case cases[] = {
        {0, "1000"},         {9000, "0"},           // (9000 + 1000) % 10000: a single digit
        {8999, "9999"},      {4294967295LL, "999"}, // the sum wraps modulo 2^32
        {4294966296LL, "0"},
    };
    // This is 1700000000123.4 milliseconds, so the first 13 digits are 1700000000123.
    setNow(1700000000.1234);
    for (const auto& c : cases) {
        setRandom(c.random);
        EXPECT_EQ(URLEncode::getOrderNumber(), std::string("1700000000123") + c.suffix) << c.random;
    }
}

TEST_F(URLEncodeTest, TwoOrderNumbersInOneMillisecondDifferOnlyInTheRandomPart) {
    setNow(1700000000.5);
    platform::RandomSource::seed(7);
    const std::string first = URLEncode::getOrderNumber();
    const std::string second = URLEncode::getOrderNumber();
    EXPECT_EQ(first.substr(0, 13), "1700000000500");
    EXPECT_EQ(second.substr(0, 13), "1700000000500");
    // The 13 digits of milliseconds are followed by a number below 10000 without padding, which
    // adds one to four digits.
    EXPECT_GE(first.size(), 14U);
    EXPECT_LE(first.size(), 17U);
}

TEST_F(URLEncodeTest, ResourcePathsFallBackToTheMainBundle) {
    EXPECT_EQ(URLEncode::getImagePath("PV_nav_back"), "PV_nav_back");
    EXPECT_EQ(URLEncode::getBundlePath(), env_.bundlePath());

    // The folder appears only after the first two calls, so a path remembered from them would fail
    // the checks below.
    const std::string sdkBundle = env_.makeBundleFolder("ZIDEZ.bundle");
    EXPECT_EQ(URLEncode::getImagePath("PV_nav_back"), "ZIDEZ.bundle/PV_nav_back");
    EXPECT_EQ(URLEncode::getBundlePath(), sdkBundle);
}

TEST(URLEncodedString, EscapesAllButLettersDigitsAndThreeMarksInGb18030) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The Chinese character takes two bytes in GB 18030, D6 D0, where UTF-8 would give three. The
    // signed query above escapes in UTF-8, so the two encoders are not interchangeable.
    const Case cases[] = {
        {"abcXYZ019-._", "abcXYZ019-._"},
        {"a b", "a%20b"},
        {"100%", "100%25"},
        {"~*'()!", "%7E%2A%27%28%29%21"},
        {"/?&=#+", "%2F%3F%26%3D%23%2B"},
        {"\"<>[]", "%22%3C%3E%5B%5D"},
        {"\t\n", "%09%0A"},
        {"中", "%D6%D0"},
        {"€", "%A2%E3"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLEncode::URLEncodedString(c.text), c.escaped) << c.text;
}

TEST(URLEncodeTrimmers, TrimSpacesAndTabsAndOptionallyLineBreaks) {
    EXPECT_EQ(URLEncode::trimmedWhitespaceString(" \tab c\t "), "ab c");
    // The outermost characters are line breaks, which this trimmer keeps, so the spaces behind
    // them stay as well.
    EXPECT_EQ(URLEncode::trimmedWhitespaceString("\n ab \n"), "\n ab \n");
    EXPECT_EQ(URLEncode::trimmedWhitespaceAndNewlineString("\n ab \r\n"), "ab");

    EXPECT_TRUE(URLEncode::isEmptyOrWhitespace(""));
    EXPECT_TRUE(URLEncode::isEmptyOrWhitespace(" \t "));
    EXPECT_FALSE(URLEncode::isEmptyOrWhitespace("\n")); // line breaks are not trimmed here
    EXPECT_FALSE(URLEncode::isEmptyOrWhitespace(" a "));
}

struct ValidatorCase {
    const char* text;
    bool telephone;
    bool email;
    bool weakPassword;
};

TEST(URLEncodeValidators, WholeTextMatches) {
    const ValidatorCase cases[] = {
        {"13800138000", true, false, false},
        {"15212345678", true, false, false},
        {"18912345678", true, false, false},
        {"1380013800", false, false, false},   // ten digits
        {"12345678901", false, false, false},  // no such prefix
        {"138001380001", false, false, false}, // twelve digits
        {"01012345678", true, false, false},   // Beijing landline
        {"075512345678", true, false, false},  // four-digit area code, eight digits
        {"0755123456", false, false, false},   // six digits after the area code
        {"User.Name@Example.COM", false, true, false},
        {"a@b", false, false, false},
        {"x@[192.168.0.1]", false, true, true},
        {"\"john..doe\"@mail.org", false, true, false}, // a quoted local part may repeat dots
        {"\"john doe\"@mail.org", false, false, false}, // but holds no bare space
        {"no.at.sign", false, false, false},
        {"a@b..c", false, false, false},
        {"abc123", false, false, true},
        {"abc12", false, false, false},                 // 5 characters
        {"abcdefghij0123456789", false, false, true},   // 20
        {"abcdefghij01234567890", false, false, false}, // 21
        {"abcdefgh", false, false, false},              // letters only
        {"12345678", false, false, false},              // digits only
        {"密码很长1a", false, false, true},             // counted in characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URLEncode::isTelephone(c.text), c.telephone) << c.text;
        EXPECT_EQ(URLEncode::isEmail(c.text), c.email) << c.text;
        EXPECT_EQ(URLEncode::isWeakPswd(c.text), c.weakPassword) << c.text;
    }
}

} // namespace
