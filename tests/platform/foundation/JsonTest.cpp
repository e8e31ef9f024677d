/*
 * Checks reading JSON text into values and writing values back as text. The strict reader refuses
 * malformed Unicode, while the lenient one replaces it and refuses other bad input just the same.
 * Both want an object or a list at the top, whereas the writer also takes single values. Refusals
 * give an empty result, with the reason in an error object if the caller passes one, and reading
 * and writing share one limit on nesting.
 */
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

namespace json = platform::json;
using platform::Value;

namespace {

TEST(JsonRead, KeepsKindsApart) {
    const auto v =
        json::read(R"({"i":1,"r":1.0,"half":6.50,"b":true,"n":null,"s":"x","big":18446744073709551615,
                                "neg":-9223372036854775808,"list":[1,"2",[]],"o":{}})");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->find("i"), Value(1));
    EXPECT_EQ(*v->find("r"), Value(1.0));
    EXPECT_EQ(*v->find("half"), Value(6.5));
    EXPECT_EQ(*v->find("b"), Value(true));
    // A null is an entry that is present; a missing key, at the end of this test, gives a null
    // pointer instead.
    EXPECT_TRUE(v->find("n")->isNull());
    EXPECT_EQ(*v->find("s"), Value("x"));
    // 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit integer, so it becomes a
    // real number instead of wrapping round.
    EXPECT_TRUE(v->find("big")->isReal());
    // The smallest 64-bit integer still fits and must stay exact.
    EXPECT_EQ(*v->find("neg"), Value(std::numeric_limits<long long>::min()));
    EXPECT_EQ(*v->find("list"), Value(platform::Array{Value(1), Value("2"), Value(platform::Array{})}));
    EXPECT_EQ(*v->find("o"), Value(platform::Dictionary{}));
    EXPECT_EQ(v->find("missing"), nullptr);
}

TEST(JsonRead, TopLevelListAndDecodedEscapes) {
    // The surrogate pair d83d de00 is joined into the one character U+1F600, and an escaped slash
    // becomes a plain one.
    const auto v = json::read(R"( ["a\/b", "\u4e2d\u6587", "\ud83d\ude00", "tab\t"] )");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Value(platform::Array{Value("a/b"), Value("中文"), Value("😀"), Value("tab\t")}));
}

TEST(JsonRead, RefusalsCarryADescription) {
    const char* refused[] = {
        "",                    // empty
        "   ",                 //
        "1",                   // scalars at the top level
        "\"text\"",            //
        "null",                //
        "true",                //
        "{\"a\":1",            // truncated
        "{\"a\":1}x",          // trailing garbage
        "{'a':1}",             // single quotes
        "{\"a\":01}",          // leading zero
        "[1,]",                // trailing comma
        "{\"a\":\"\\ud800\"}", // lone surrogate (the strict reader refuses it)
        "{\"a\":\"\xff\"}",    // not UTF-8
        "{\"a\":NaN}",         //
    };
    for (const char* text : refused) {
        // A new error for each text, so that the domain and code of an earlier refusal cannot
        // satisfy the checks.
        platform::Error error;
        EXPECT_FALSE(json::read(text, &error)) << text;
        EXPECT_EQ(error.domain(), json::jsonDomain) << text;
        EXPECT_EQ(error.code(), json::readFailed) << text;
        EXPECT_FALSE(error.description().empty()) << text;
        // The description must be worded for our callers and not be the JSON library's raw
        // exception text.
        EXPECT_FALSE(error.description().starts_with("[json.exception")) << error.description();
    }
    platform::Error error;
    json::read("7", &error);
    EXPECT_EQ(error.description(), "The JSON text does not start with an object or a list.");
}

TEST(JsonRead, NestingIsCapped) {
    // Exactly this many levels are accepted and one more is refused, as the last check shows with
    // balanced brackets.
    const std::size_t deep = json::maxDepth;
    EXPECT_TRUE(json::read(std::string(deep, '[') + std::string(deep, ']')));
    // Far beyond the cap: refused without exhausting the stack.
    platform::Error error;
    EXPECT_FALSE(json::read(std::string(100000, '['), &error));
    // The text is also unclosed, so naming the nesting shows that the limit stops the reader
    // before it reaches the end.
    EXPECT_NE(error.description().find("nested deeper"), std::string::npos);
    EXPECT_FALSE(json::read(std::string(deep + 1, '[') + std::string(deep + 1, ']')));
}

TEST(JsonReadLenient, ReplacesMalformedUnicode) {
    // The count of replacement characters matters. The two bytes e4 b8 are a valid start cut short
    // and give one; in ed a0 80 the second byte may not follow the first, so each byte is replaced
    // by itself.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"a":"x\ud800y"})", "x\uFFFDy"},                // lone high surrogate
        {R"({"a":"\udc00"})", "\uFFFD"},                    // lone low surrogate
        {R"({"a":"\ud800\ud800"})", "\uFFFD\uFFFD"},        // two highs
        {R"({"a":"\ud83d\ude00"})", "😀"},                   // a proper pair is kept
        {R"({"a":"\\ud800"})", "\\ud800"},                  // an escaped backslash, not an escape
        {"{\"a\":\"b\xff\"}", "b\uFFFD"},                   // bad UTF-8 byte
        {"{\"a\":\"\xe4\xb8\"}", "\uFFFD"},                 // truncated sequence
        {"{\"a\":\"\xed\xa0\x80\"}", "\uFFFD\uFFFD\uFFFD"}, // surrogate encoded in UTF-8
        {R"({"a":"中\"文"})", "中\"文"},
    };
    for (const auto& c : cases) {
        const auto v = json::readLenient(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->find("a")->asText(), c.expected) << c.text;
    }
    // Bad input of another kind is still refused.
    EXPECT_FALSE(json::readLenient("{\"a\":\"\\u12\"}"));
    EXPECT_FALSE(json::readLenient("[1,]"));
    // The lone surrogate alone would be repaired, but a text at the top level is still refused.
    EXPECT_FALSE(json::readLenient("\"\\ud800\""));
}

TEST(JsonWrite, FormatsAndSlashes) {
    const Value v(platform::Dictionary{{"url", Value("http://h/p")},
                                       {"n", Value(1)},
                                       {"r", Value(6.5)},
                                       {"b", Value(false)},
                                       {"z", Value()},
                                       {"list", Value(platform::Array{})}});
    // Keys come out in sorted order, not in the order given above, so the text for a value is
    // predictable. The default format escapes slashes.
    EXPECT_EQ(json::write(v), R"({"b":false,"list":[],"n":1,"r":6.5,"url":"http:\/\/h\/p","z":null})");
    EXPECT_EQ(json::write(v, json::Format::CompactUnescapedSlashes),
              R"({"b":false,"list":[],"n":1,"r":6.5,"url":"http://h/p","z":null})");
    // Indenting changes only the white space: the slash is escaped here as well.
    EXPECT_EQ(
        json::write(Value(platform::Dictionary{{"a", Value(1)}, {"s", Value("/")}}), json::Format::Indented),
        "{\n  \"a\": 1,\n  \"s\": \"\\/\"\n}");
}

TEST(JsonWrite, EscapingTable) {
    const struct {
        Value value;
        const char* expected;
    } cases[] = {
        {Value("中文"), R"("中文")"},
        {Value("q\"b\\"), R"("q\"b\\")"},
        {Value("\n\r\t\b\f"), R"("\n\r\t\b\f")"},
        {Value(std::string("\x01\x1f", 2)), R"("\u0001\u001f")"},
        {Value("\xff"), "\"\uFFFD\""},
        {Value("it's"), R"("it's")"},
        {Value("\u2028"), "\"\u2028\""},
        {Value(1.0), "1.0"},
        {Value(-0.1), "-0.1"},
        {Value(9007199254740993LL), "9007199254740993"},
        {Value(true), "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json::write(c.value, json::Format::CompactUnescapedSlashes), c.expected) << c.expected;
}

TEST(JsonWrite, RoundTripKeepsKinds) {
    // The integer 7 and the real 7.0 stand side by side because they are the pair most easily
    // merged on the way through text.
    const Value v(platform::Dictionary{
        {"i", Value(7)},
        {"r", Value(7.0)},
        {"b", Value(true)},
        {"n", Value()},
        {"s", Value("a/b")},
        {"nested", Value(platform::Array{Value(platform::Dictionary{{"k", Value(-1.25)}})})}});
    // Each format must read back to the same value: escaped slashes and indentation do not alter
    // the content.
    for (const auto format :
         {json::Format::Compact, json::Format::CompactUnescapedSlashes, json::Format::Indented})
        EXPECT_EQ(json::read(*json::write(v, format)), v);
}

TEST(JsonWrite, RefusalsCarryADescription) {
    // JSON has no form for NaN, infinity or raw bytes. Two of them sit inside a container, so the
    // writer has to refuse the whole value and not just check the top.
    const Value refused[] = {
        Value(std::numeric_limits<double>::quiet_NaN()),
        Value(platform::Dictionary{{"x", Value(std::numeric_limits<double>::infinity())}}),
        Value(platform::Array{Value(platform::Bytes{1, 2})}),
    };
    for (const auto& v : refused) {
        platform::Error error;
        EXPECT_FALSE(json::write(v, json::Format::Compact, &error));
        EXPECT_EQ(error.code(), json::writeFailed);
        EXPECT_FALSE(error.description().empty());
    }
    Value deep;
    Value* at = &deep;
    // Each step puts a new list inside the last one. The loop runs maxDepth + 1 times, because of
    // the <=, and so builds one level more than the writer accepts.
    for (std::size_t i = 0; i <= json::maxDepth; ++i)
        at = &at->asArray().emplace_back();
    EXPECT_FALSE(json::write(deep));
}

} // namespace
