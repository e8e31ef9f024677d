/*
 * Checks MD5 digests in lowercase hex against known values, for empty, ASCII and UTF-8 text, and
 * that text and raw bytes hash alike.
 */
#include "platform/foundation/Md5.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5, KnownDigests) {
    const struct {
        std::string_view text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"中文测试", "089b4943ea034acfa445d050c7913e55"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::md5::hex(c.text), c.digest) << c.text;
}

TEST(Md5, TakesZeroBytesAndRawBytes) {
    using namespace std::string_view_literals;
    // The sv suffix keeps all three bytes; a plain literal would end at the zero and equal "a".
    EXPECT_NE(platform::md5::hex("a\0b"sv), platform::md5::hex("a"sv));
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(platform::md5::hex(std::span<const std::uint8_t>(abc)), platform::md5::hex("abc"));
}

} // namespace
