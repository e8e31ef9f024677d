/*
 * Checks the UTF-8 text helpers: UTF-16 lengths, ranges and conversion, repair of malformed input,
 * trimming, URL and form escaping, and whole-text pattern matching. Most tests run a table of
 * inputs and expected outputs through one or two functions and print the failing input. Related
 * functions are held against each other: validity must agree with sanitizing, and form decoding
 * must undo form encoding. Malformed input is expected to give a defined result throughout,
 * usually U+FFFD for bad bytes and false for a bad pattern.
 */
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

namespace text = platform::text;

namespace {

// A character beyond U+FFFF takes two units, so "a😀b" counts 1 + 2 + 1 = 4. Malformed bytes count
// as the replacement character they would become: one unit for "\xff", and one for the cut-off
// pair "\xe4\xb8".
TEST(TextUtf16, LengthsInCodeUnits) {
    const struct {
        const char* text;
        std::size_t units;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"中文", 2}, {"é", 1}, {"😀", 2}, {"a😀b", 4}, {"\xff", 1}, {"\xe4\xb8", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::utf16Length(c.text), c.units) << c.text;
}

// A range is start and length, both in UTF-16 units and not bytes. In "😀中文中" the emoji fills units
// 0 and 1, so the first "中" is {2, 1}. An empty search text gives no range, not an empty one at 0.
TEST(TextUtf16, FirstOccurrenceRange) {
    using R = text::Utf16Range;
    EXPECT_EQ(text::utf16RangeOf("abcabc", "bc"), (R{1, 2}));
    EXPECT_EQ(text::utf16RangeOf("😀中文中", "中"), (R{2, 1}));
    EXPECT_EQ(text::utf16RangeOf("x😀y", "😀y"), (R{1, 3}));
    EXPECT_EQ(text::utf16RangeOf("abc", ""), std::nullopt);
    EXPECT_EQ(text::utf16RangeOf("abc", "d"), std::nullopt);
    EXPECT_EQ(text::utf16RangeOf("", "a"), std::nullopt);
}

TEST(TextUtf16, ConversionBothWays) {
    EXPECT_EQ(text::toUtf16("a中😀"), (std::u16string{u'a', u'中', 0xD83D, 0xDE00}));
    EXPECT_EQ(text::fromUtf16(u"a中😀"), "a中😀");
    // A surrogate without its partner becomes U+FFFD on its own. The "x" after 0xD800 is kept and
    // not swallowed as the second half of a pair.
    EXPECT_EQ(text::fromUtf16(std::u16string{0xD800, u'x'}), "\uFFFDx");
    EXPECT_EQ(text::fromUtf16(std::u16string{0xDE00}), "\uFFFD");
    EXPECT_EQ(text::fromUtf16(std::u16string{u'a', 0xD83D}), "a\uFFFD");
    // U+0000 is an ordinary character here and must not end the text.
    EXPECT_EQ(text::fromUtf16(std::u16string{0}), std::string(1, '\0'));
}

// A cut-off but so far correct sequence becomes one U+FFFD, while bytes that can never form a
// character are replaced one by one: the encoded surrogate gives three. Some literals are split
// because a hex escape would otherwise take the following "a" or "b" as another digit.
TEST(TextSanitize, BadSequencesBecomeReplacement) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain 中文 😀", "plain 中文 😀"},
        {"a\xff"
         "b",
         "a\uFFFD"
         "b"},
        {"\xe4\xb8"
         "a",
         "\uFFFD"
         "a"},                                            // truncated three-byte sequence: one replacement
        {"\xc0\xaf", "\uFFFD\uFFFD"},                     // overlong
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\x80", "\uFFFD"},
        {"\uFFFD", "\uFFFD"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::sanitizeUtf8(c.in), c.out) << c.in;
        // Text is valid exactly when sanitizing leaves it unchanged. A genuine U+FFFD in the input
        // is therefore valid.
        EXPECT_EQ(text::isValidUtf8(c.in), c.in == c.out) << c.in;
        // The same at every offset of a long ASCII run, which is checked in blocks.
        for (std::size_t lead = 1; lead <= 9; ++lead) {
            // The padding totals 17 characters, so the sequence starts at offsets 1 to 9 while the
            // length stays fixed. That puts it at varying positions relative to a block, including
            // across a boundary.
            std::string padded = std::string(lead, 'a') + c.in + std::string(17 - lead, 'z');
            EXPECT_EQ(text::isValidUtf8(padded), c.in == c.out) << lead << " " << c.in;
        }
    }
}

// Plain trimming stops at the first newline, so "\n x \n" stays whole although spaces lie behind
// the newlines. U+2028 and U+2029 count as newlines, U+3000 and U+00A0 as spaces.
TEST(TextTrim, WhitespaceAndNewlines) {
    const struct {
        const char* in;
        const char* trimmed;
        const char* trimmedWithNewlines;
    } cases[] = {
        {"  a b  ", "a b", "a b"},
        {"\tx\t", "x", "x"},
        {"\n x \n", "\n x \n", "x"},
        {"\r\n", "\r\n", ""},
        {"   ", "", ""},
        {"", "", ""},
        {"\u3000全角\u00a0", "全角", "全角"},
        {"\u2028a\u2029", "\u2028a\u2029", "a"},
        {"a\u200b", "a\u200b", "a\u200b"}, // a zero-width space is no space separator
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::trimWhitespace(c.in), c.trimmed) << c.in;
        EXPECT_EQ(text::trimWhitespaceAndNewlines(c.in), c.trimmedWithNewlines) << c.in;
    }
}

// A space becomes "+", so a real plus has to become %2B to stay distinct. Besides letters and
// digits only "*-._" pass unescaped; even "~" is escaped.
TEST(TextEscape, FormEncoding) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"abcXYZ019", "abcXYZ019"},   {"a b", "a+b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"}, {"*-._", "*-._"},
        {"~!'()", "%7E%21%27%28%29"}, {"/?#%", "%2F%3F%23%25"},
        {"中", "%E4%B8%AD"},          {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::formEncode(c.in), c.out) << c.in;
}

// The two character sets differ in these cases only on "#", which Address keeps as the fragment
// mark and Query escapes. Both leave "&", "=" and "+" alone, so neither is suited to escaping a
// single parameter value.
TEST(TextEscape, PercentEscapeForUrls) {
    const struct {
        const char* in;
        const char* query;
        const char* address;
    } cases[] = {
        {"http://h/p?a=1&b=2", "http://h/p?a=1&b=2", "http://h/p?a=1&b=2"},
        {"a b", "a%20b", "a%20b"},
        {"x#frag", "x%23frag", "x#frag"},
        {"100%", "100%25", "100%25"},
        {"\"<>[]{}|\\^`", "%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60", "%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60"},
        {"!$&'()*+,-./:;=?@_~", "!$&'()*+,-./:;=?@_~", "!$&'()*+,-./:;=?@_~"},
        {"中文", "%E4%B8%AD%E6%96%87", "%E4%B8%AD%E6%96%87"},
        {"\n", "%0A", "%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::percentEscape(c.in, text::UrlCharacters::Query), c.query) << c.in;
        EXPECT_EQ(text::percentEscape(c.in, text::UrlCharacters::Address), c.address) << c.in;
    }
}

// Escaping is decided per character, before looking at its bytes. The second byte of "丄" is 0x41,
// the code of "A", and "😀" contains 0x39 and 0x36, the codes of digits, yet all are escaped. A
// space becomes %20 here, not "+".
TEST(TextEscape, Gb18030PercentEscape) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"aZ09-._", "aZ09-._"},
        {"中文", "%D6%D0%CE%C4"},
        {"A中b", "A%D6%D0b"},
        {"丄", "%81%41"}, // a trail byte that is an ASCII letter is escaped too
        {"€", "%A2%E3"},
        {"😀", "%94%39%FC%36"},
        {"a b~*'()", "a%20b%7E%2A%27%28%29"},
        {"%&=/?", "%25%26%3D%2F%3F"},
        {"\xff", "%84%31%A4%37"}, // a bad byte is U+FFFD
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::percentEscapeGb18030(c.in), c.out) << c.in;
}

// Malformed escapes stay as they are, including one cut off by the end of the text. "+" is not
// turned into a space, which is formDecode's job, and lower-case hex digits are accepted.
TEST(TextEscape, PercentDecode) {
    EXPECT_EQ(text::percentDecode("a%20b%E4%B8%AD"), "a b中");
    EXPECT_EQ(text::percentDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(text::percentDecode("a+b%2b"), "a+b+");
    EXPECT_EQ(text::percentDecode("%"), "%");
}

TEST(TextEscape, FormDecodeUndoesFormEncode) {
    // The "+" must turn into a space before or while escapes are decoded; afterwards the plus that
    // comes from %2B would be lost too.
    EXPECT_EQ(text::formDecode("a+b%2B%26c%3D"), "a b+&c=");
    EXPECT_EQ(text::formDecode("%zz+"), "%zz ");
    for (const char* value : {"60钻石 礼包", "a+b=c&d", "~!'()/?#%", ""})
        EXPECT_EQ(text::formDecode(text::formEncode(value)), value) << value;
}

// The password pattern needs a digit, a letter and 6 to 20 characters, so the 20-character case
// passes and the 21-character one fails. The mobile pattern needs 11 digits, and "140" fails
// because 4 is not an allowed second digit.
TEST(TextRegex, WholeTextMatches) {
    const char* weakPassword = R"(^(?=.*\d.*)(?=.*[a-zA-Z].*).{6,20}$)";
    const char* mobile = R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)";
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"abc123", weakPassword, true},
        {"abcdef", weakPassword, false},
        {"abc12", weakPassword, false},
        {"abcdefghij1234567890", weakPassword, true},
        {"abcdefghij12345678901", weakPassword, false},
        {"中文字符a1", weakPassword, true}, // six characters, though more bytes
        {"13812345678", mobile, true},
        {"1381234567", mobile, false},
        {"138123456789", mobile, false},
        {"14012345678", mobile, false},
        {"abc", "b", false}, // whole text, not a search
        {"abc", "a.c", true},
        {"", "", true},
        {"abc", "(", false}, // invalid pattern
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::matchesWhole(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

TEST(TextRegex, LongTextDoesNotExhaustTheStack) {
    // Every character fits the pattern, so false here means the text was refused for its length.
    // Callers cannot tell this from an ordinary mismatch. A text of 4096 characters must still be
    // matched properly.
    EXPECT_FALSE(text::matchesWhole(std::string(1000000, 'a'), "(a|b)*"));
    EXPECT_TRUE(text::matchesWhole(std::string(4096, 'a'), "(a|b)*"));
}

} // namespace
