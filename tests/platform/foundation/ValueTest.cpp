/*
 * Checks how a Value turns into text, how numbers are read from the start of a text, and how typed
 * access behaves on the wrong kind. Most tests are tables that pair an input with its exact result
 * and name the input or the expected text on failure. The conversions never fail loudly:
 * unsuitable input gives zero, an empty result or a null pointer, and integers out of range are
 * clamped.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Value;

namespace {

struct TextFormCase {
    Value value;
    const char* expected;
};

TEST(ValueTextForm, ScalarsGiveTheirPlainText) {
    // Integers keep all their digits, but a real drops a zero fraction: 1.0 gives "1" and 100.0
    // gives "100", so the text alone does not tell the kinds apart. Bytes are grouped by four in
    // hexadecimal.
    const TextFormCase cases[] = {
        {Value(1), "1"},
        {Value(-42), "-42"},
        {Value(9007199254740993LL), "9007199254740993"}, // beyond a double's exact range
        {Value(std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {Value(6.50), "6.5"},
        {Value(0.1), "0.1"},
        {Value(1.0), "1"},
        {Value(-0.25), "-0.25"},
        {Value(100.0), "100"},
        {Value(1000000.0), "1000000"},
        {Value(123456789012.5), "123456789012.5"},
        {Value(0.0001), "0.0001"},
        {Value(1e16), "1e+16"},
        {Value(1.5e-7), "1.5e-07"},
        {Value(0.30000000000000004), "0.30000000000000004"},
        {Value(true), "1"},
        {Value(false), "0"},
        {Value(), "(null)"},
        {Value("abc"), "abc"},
        {Value(""), ""},
        {Value("(null)"), "(null)"},
        {Value(platform::Bytes{1, 2, 3, 4, 0xab}), "<01020304 ab>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::textForm(c.value), c.expected) << c.expected;
}

TEST(ValueTextForm, ShortestRealFormReadsBack) {
    for (const double d : {0.1, 2.0 / 3.0, 1234.5678, 1e15 + 0.5, 3.141592653589793}) {
        const std::string text = platform::textForm(Value(d));
        // Compared exactly, not within a tolerance: the text must hold enough digits to give the
        // same double, such as the final half of 1e15 + 0.5.
        EXPECT_EQ(std::stod(text), d) << text;
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
    }
}

TEST(ValueTextForm, MissingAndContainers) {
    EXPECT_EQ(platform::textForm(nullptr), "(null)");
    platform::Dictionary o{{"a", Value(1)}, {"b", Value("x/y")}};
    // The slash stays unescaped in the JSON text.
    EXPECT_EQ(platform::textForm(Value(o)), R"({"a":1,"b":"x/y"})");
    EXPECT_EQ(platform::textForm(Value(platform::Array{Value(1.5), Value()})), "[1.5,null]");
    // JSON cannot hold binary data, so such a container has no text.
    EXPECT_EQ(platform::textForm(Value(platform::Array{Value(platform::Bytes{1})})), "");
}

TEST(ValueUsable, PresentNotNullAndNotEmpty) {
    // Zero, false and a single blank count as usable; the test is for presence, not for truth.
    const Value usable[] = {Value("a"), Value(0), Value(false), Value(0.0), Value(" ")};
    for (const auto& v : usable)
        EXPECT_TRUE(platform::isUsable(&v)) << platform::textForm(v);
    // The text "(null)" is treated like a real null, which matches what textForm gives for one, so
    // a null that was turned into text earlier is still caught.
    const Value unusable[] = {Value(), Value(""), Value("(null)")};
    for (const auto& v : unusable)
        EXPECT_FALSE(platform::isUsable(&v)) << platform::textForm(v);
    EXPECT_FALSE(platform::isUsable(nullptr));
}

TEST(ValueLeadingInteger, ReadsTheNumberAtTheStart) {
    const struct {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"123", 123},
        {"  \t\n42abc", 42},
        {"-7", -7},
        {"+8", 8},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {" - 5", 0},
        {"12.9", 12},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
        {"\xEF\xBC\x91", 0}, // a full-width digit is no digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::leadingInteger(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ValueLeadingReal, ReadsTheNumberAtTheStart) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"6.50", 6.5}, {"  -0.5x", -0.5}, {"+3", 3},         {".5", 0.5}, {"5.", 5},  {"1e3", 1000},
        {"2e", 2},     {"2e+", 2},        {"1.5E-2", 0.015}, {"abc", 0},  {"", 0},    {".", 0},
        {"-.", 0},     {"0x10", 0},       {"1e-400", 0},     {"inf", 0},  {"nan", 0},
    };
    // An exponent counts only when digits follow, so "2e" and "2e+" both give 2. "0x10" stops at
    // the x and gives 0, and the words "inf" and "nan" are not numbers here.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(platform::leadingReal(c.text), c.expected) << '"' << c.text << '"';
    // Too large becomes infinity, while too small, as with 1e-400 in the table, becomes zero. The
    // 400 digit texts reach the same two ends without an exponent.
    EXPECT_TRUE(std::isinf(platform::leadingReal("1e400")));
    EXPECT_TRUE(std::isinf(platform::leadingReal(std::string(400, '9'))));
    EXPECT_EQ(platform::leadingReal("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(ValueAccess, TypedAccessAndWrongTypes) {
    // Reals are cut towards zero, so -2.9 gives -2 and not -3. 1e300 is clamped to the largest
    // integer, and a NaN gives 0.
    EXPECT_EQ(Value(2.9).asInteger(), 2);
    EXPECT_EQ(Value(-2.9).asInteger(), -2);
    EXPECT_EQ(Value(1e300).asInteger(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(std::nan("")).asInteger(), 0);
    EXPECT_EQ(Value(true).asInteger(), 1);
    EXPECT_EQ(Value(3).asReal(), 3.0);
    // Typed access does not parse: the text "12" gives 0 here, whereas leadingInteger would read
    // 12 from it.
    EXPECT_EQ(Value("12").asInteger(), 0);
    EXPECT_EQ(Value(5).asText(), "");
    EXPECT_TRUE(Value(5).asObject().empty());

    Value v(1);
    // Writing through a key turns the number into a dictionary and discards the 1; find, in
    // contrast, changes nothing and gives a null pointer for any value without keys.
    v["k"] = Value("x");
    ASSERT_TRUE(v.isObject());
    ASSERT_NE(v.find("k"), nullptr);
    EXPECT_EQ(v.find("k")->asText(), "x");
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(Value("text").find("k"), nullptr);
}

TEST(ValueEquality, KeepsKindsApart) {
    // Equality compares the kind first, so values with the same text form, such as 1, 1.0 and
    // true, are still unequal.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(), Value(""));
    EXPECT_EQ(Value(platform::Dictionary{{"a", Value()}}),
              Value(platform::Dictionary{{"a", Value(nullptr)}}));
}

} // namespace
