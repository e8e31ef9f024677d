/*
 * Checks the Base64 encoder in its one-line and its 64-column form, and the strict decoder that
 * takes only the one-line form. Fixed vectors pin the exact text, and a round trip over many
 * lengths ties encoder and decoder together. The decoder answers with an optional, so a refusal
 * differs from an empty result.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

namespace base64 = platform::base64;

namespace {

// Byte i has the value i, so the text starts with a NUL and must be passed with its length, not as
// a C string.
std::string allBytes(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>(i);
    return s;
}

TEST(Base64Encode, RfcVectorsOnOneLine) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"{}", "e30="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64::encode(std::string_view(c.in)), c.out);
        // The longest output here has 8 characters, far below a full line of 64, so both encoders
        // must agree.
        EXPECT_EQ(base64::encodeLines(std::string_view(c.in)), c.out);
    }
}

TEST(Base64Encode, LinesOf64WithCrLfAndNoBreakAtTheEnd) {
    // 48 bytes fill exactly one line: no break at all.
    EXPECT_EQ(base64::encodeLines(allBytes(48)).size(), 64u);
    EXPECT_EQ(base64::encodeLines(allBytes(48)).find('\r'), std::string::npos);

    // 100 bytes split into 48 + 48 + 4: two full lines, then 4 bytes that become 8 characters with
    // padding.
    const std::string text = base64::encodeLines(allBytes(100));
    EXPECT_EQ(text, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v\r\n"
                    "MDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5f\r\n"
                    "YGFiYw==");
    EXPECT_EQ(base64::encode(allBytes(100)).find('\r'), std::string::npos);

    // Exactly two full lines: one break between them, none after.
    const std::string two = base64::encodeLines(allBytes(96));
    // 96 bytes become 128 characters; with the one break the size is 130, and the break sits at
    // index 64.
    EXPECT_EQ(two.size(), 64u + 2u + 64u);
    EXPECT_EQ(two.substr(64, 2), "\r\n");
}

TEST(Base64Decode, RoundTripsEveryLength) {
    // The lengths cover each remainder modulo three, and so outputs with no, one and two padding
    // characters.
    for (std::size_t n = 0; n < 70; ++n) {
        const std::string bytes = allBytes(n);
        const auto decoded = base64::decode(base64::encode(bytes));
        ASSERT_TRUE(decoded) << n;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes) << n;
    }
}

TEST(Base64Decode, StrictRefusals) {
    const char* refused[] = {
        "Zg=",          // length not a multiple of four
        "Zg",           // missing padding
        "Zm9v\r\nYmFy", // line break
        "Zm9v YmFy",    // space
        "Zm9v\nYmFy",   // line feed alone
        "Zg==Zg==",     // padding in the middle
        "Z===",         // three padding characters
        "====",         // padding only
        "Zm=v",         // "=" before a data character
        "Zm9-",         // URL-safe alphabet
        "Zm9_",         //
        "Zm9\xC3\xA9",  // non-ASCII
    };
    for (const char* text : refused)
        EXPECT_FALSE(base64::decode(text)) << text;
    using namespace std::string_view_literals;
    // The sv literal keeps the NUL as a fourth character; as a C string the text would end after
    // "Zm9" and be refused for its length instead.
    EXPECT_FALSE(base64::decode("Zm9\0"sv));
}

TEST(Base64Decode, AcceptsPaddedAndEmpty) {
    // Empty input is a success with no bytes, not a refusal.
    EXPECT_EQ(base64::decode(""), platform::Bytes{});
    EXPECT_EQ(base64::decode("Zg=="), (platform::Bytes{'f'}));
    EXPECT_EQ(base64::decode("Zm8="), (platform::Bytes{'f', 'o'}));
    // Plus and slash are the values 62 and 63, so the bits 111110 111111 111110 111111 regroup
    // into fb ff bf.
    EXPECT_EQ(base64::decode("+/+/"), (platform::Bytes{0xfb, 0xff, 0xbf}));
}

} // namespace
