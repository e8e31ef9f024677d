// The SDK body coder: the wire shape of coded requests, round trips against the stand-in
// server's own codec, and replies that must decode to nothing.

#include "sdk/core/DecodeGzipBase64.h"
#include "sdk/core/BodyKeyTable.h"
#include "sdk/core/GzipCodec.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/testkit/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using platform::Bytes;
using platform::Dictionary;
using platform::Value;

namespace {

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}
std::string textOf(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}
// The result is dereferenced unchecked, so this helper is only for input that compresses; a failed
// compression has no test message of its own.
Bytes gzip(std::string_view text) {
    return *GzipCodec::compress(bytesOf(text));
}

// The numbers of a coded body, after undoing the gzip and the "x" ... "y" wrapping.
std::vector<int> numbersOf(const Bytes& coded) {
    // Reads the wrapped text back strictly, failing the calling test on anything but plain
    // decimals joined by "_". For "x5_12y" the scan starts at 1, past the "x", takes "5", then
    // restarts at 3 and takes "12".
    std::string text = textOf(*GzipCodec::inflate(coded));
    EXPECT_EQ(text.front(), 'x');
    EXPECT_EQ(text.back(), 'y');
    std::vector<int> numbers;
    std::size_t start = 1;
    for (;;) {
        std::size_t end = text.find('_', start);
        // The last piece has no "_" after it, so its end is the index of the closing "y", which
        // must stay out of the number.
        std::string piece = text.substr(start, (end == std::string::npos ? text.size() - 1 : end) - start);
        EXPECT_FALSE(piece.empty());
        // Writing the parsed number back must give the same text: "007" would come back as "7" and
        // "+5" as "5", and both fail.
        EXPECT_EQ(piece, std::to_string(std::stoi(piece))) << "no sign, padding or leading zero";
        numbers.push_back(std::stoi(piece));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return numbers;
}

// A reply body coded the way the server codes one, from any inner text.
Bytes codedReply(std::string_view base64) {
    // Built by hand instead of with codingJSON, so the decoder is not merely checked against its
    // own encoder. It also takes text that is not valid Base64, which the bad-reply cases need.
    std::string text = "x";
    for (std::size_t i = 0; i < base64.size(); ++i) {
        if (i > 0)
            text += '_';
        text += std::to_string(static_cast<unsigned char>(base64[i]) + BodyKeyTable::unitAt(i));
    }
    return gzip(text + "y");
}

// The length must be at least 8, because a smaller one wraps the unsigned subtraction and asks for
// a huge string. For 100 the value is 92 letters, each one byte in JSON since "v" needs no escape.
Dictionary dictionaryWithJsonLength(std::size_t length) {
    // {"a":"..."} is 8 bytes plus the value.
    return Dictionary{{"a", Value(std::string(length - 8, 'v'))}};
}

} // namespace

TEST(DecodeGzipBase64, KeyTableHasSixtyFourDistinctPrintableCharacters) {
    auto table = DecodeGzipBase64::getArray();
    ASSERT_EQ(table.size(), 64u);
    // The set drops duplicates, so its size stays 64 only if no character occurs twice.
    std::set<std::string> distinct(table.begin(), table.end());
    EXPECT_EQ(distinct.size(), 64u);
    for (const auto& entry : table) {
        ASSERT_EQ(entry.size(), 1u);
        // Space is excluded here and DEL by the next check. A byte outside ASCII fails one of the
        // two, whether char is signed or not.
        EXPECT_GT(entry[0], ' ');
        EXPECT_LE(entry[0], '~');
    }
    // The split goes by character, not by byte: "é" is two bytes in UTF-8 but one entry, while CR
    // and LF stay two entries.
    EXPECT_EQ(DecodeGzipBase64::getArrayFromStr("ab\r\n=é"),
              (std::vector<std::string>{"a", "b", "\r", "\n", "=", "é"}));
}

TEST(DecodeGzipBase64, EmptyDictionaryCodesToFourNumbersInAGzipStream) {
    Bytes coded = *DecodeGzipBase64::codingJSON({});
    // Must stop the test when the body is too short, as the next lines index its first three
    // bytes.
    ASSERT_GE(coded.size(), 3u);
    EXPECT_EQ(coded[0], 0x1f); // gzip wrapper, not zlib
    EXPECT_EQ(coded[1], 0x8b);
    EXPECT_EQ(coded[2], 8);
    // Two bytes of JSON make one Base64 group, so there are exactly four numbers, coded with the
    // keys of positions 0 to 3 and without a line break.
    std::string base64 = "e30="; // "{}"
    std::vector<int> expected;
    for (std::size_t i = 0; i < base64.size(); ++i)
        expected.push_back(base64[i] + BodyKeyTable::unitAt(i));
    EXPECT_EQ(numbersOf(coded), expected);
}

TEST(DecodeGzipBase64, LineBreaksAreCodedWithTheKeyOfTheirPosition) {
    // 100 bytes of JSON: Base64 of 136 characters in three lines, breaks at 64, 65, 130 and 131.
    Dictionary fields = dictionaryWithJsonLength(100);
    std::string json = *platform::json::write(Value(fields));
    ASSERT_EQ(json.size(), 100u);
    std::string base64 = platform::base64::encodeLines(json);
    ASSERT_EQ(base64.substr(64, 2), "\r\n");

    // The breaks take up key positions like other characters. The first letter of the second line
    // is number 66 and gets key 2 (66 - 64), not key 0; restarting the key on each line would fail
    // here.
    std::vector<int> numbers = numbersOf(*DecodeGzipBase64::codingJSON(fields));
    // Equal sizes are required before the fixed indexes up to 131 and the loop below may be used.
    ASSERT_EQ(numbers.size(), base64.size());
    EXPECT_EQ(numbers[64], '\r' + BodyKeyTable::unitAt(0));
    EXPECT_EQ(numbers[65], '\n' + BodyKeyTable::unitAt(1));
    EXPECT_EQ(numbers[130], '\r' + BodyKeyTable::unitAt(2));
    EXPECT_EQ(numbers[131], '\n' + BodyKeyTable::unitAt(3));
    for (std::size_t i = 0; i < base64.size(); ++i)
        ASSERT_EQ(numbers[i], static_cast<unsigned char>(base64[i]) + BodyKeyTable::unitAt(i % 64))
            << "position " << i;
}

TEST(DecodeGzipBase64, ShortDictionaryRoundTrips) {
    Dictionary fields{{"z", "name"}, {"b", "pw/1"}, {"c", 4}};
    // 48 bytes are 16 groups of three, so 64 Base64 characters, which just fill one line. At 49
    // bytes there would be 68 characters and a line break, and the reply decoder refuses those.
    ASSERT_LE(platform::json::write(Value(fields))->size(), 48u);
    auto decoded = DecodeGzipBase64::decodingJSON(*DecodeGzipBase64::codingJSON(fields));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, Value(fields));
}

TEST(DecodeGzipBase64, RequestWithLineBreaksDoesNotDecodeAsAReply) {
    // Replies must not hold line breaks; a request body longer than one line is not a reply.
    platform::testkit::LogCapture log;
    // 60 bytes of JSON give 80 Base64 characters, so a break follows the 64th. The empty log shows
    // that the body is refused before JSON parsing, whose failure would write a line.
    EXPECT_FALSE(DecodeGzipBase64::decodingJSON(*DecodeGzipBase64::codingJSON(dictionaryWithJsonLength(60))));
    EXPECT_TRUE(log.lines().empty());
}

TEST(DecodeGzipBase64, LargeReplyWithoutLineBreaksDecodes) {
    // The 200 entries make thousands of Base64 characters, so the 64 keys are run through many
    // times, and the values carry text outside ASCII.
    Dictionary data;
    for (int i = 0; i < 200; ++i)
        data["k" + std::to_string(i)] = "名字 " + std::to_string(i);
    Value reply(Dictionary{{"z", "1"}, {"data", Value(data)}});
    auto decoded =
        DecodeGzipBase64::decodingJSON(codedReply(platform::base64::encode(*platform::json::write(reply))));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, reply);
}

// A coded reply whose numbers are written by `number` from the exact value code + key.
Bytes codedReplyWith(std::string_view base64, const std::function<std::string(long long)>& number,
                     std::string_view first = "x", std::string_view last = "y") {
    // Only the spelling of the numbers and the two wrapping strings vary; the Base64 and its keys
    // stay as in codedReply, so a changed result comes from the spelling or wrapping alone.
    std::string text(first);
    for (std::size_t i = 0; i < base64.size(); ++i)
        text += (i ? "_" : "") + number(static_cast<unsigned char>(base64[i]) + BodyKeyTable::unitAt(i));
    return gzip(text + std::string(last));
}

// The decimal text of 2^96 + n, for a small n >= 0.
std::string twoTo96Plus(long long n) {
    std::string digits = "79228162514264337593543950336";
    // Adds from the last digit leftwards, with n holding both the digits still to add and the
    // carry. For n = 170 the tail 336 becomes 506: 6 + 0 = 6, then 3 + 7 = 10 leaves 0 and makes n
    // 2, then 3 + 2 = 5.
    for (std::size_t i = digits.size(); n > 0 && i-- > 0;) {
        long long sum = (digits[i] - '0') + n % 10;
        n /= 10;
        n += sum / 10;
        digits[i] = static_cast<char>('0' + sum % 10);
    }
    return digits;
}

TEST(DecodeGzipBase64, APieceCountsByTheLowSixteenBitsOfItsExactValue) {
    const Value reply(Dictionary{{"z", "1"}, {"msg", "好"}});
    const std::string base64 = platform::base64::encode(*platform::json::write(reply));
    struct Case {
        const char* name;
        std::function<std::string(long long)> number;
    };
    // Each added amount is a multiple of 2^16, so the low sixteen bits stay those of v: 170 -
    // 65536 is -65366, whose low bits are 170 again. A parser that clamps at 64 bits would fail
    // the 2^96 case, since the clamped value has other low bits.
    const std::vector<Case> cases = {
        {"as the server writes it", [](long long v) { return std::to_string(v); }},
        {"plus 2^16", [](long long v) { return std::to_string(v + 65536); }},
        {"plus 2^32", [](long long v) { return std::to_string(v + (1LL << 32)); }},
        {"plus 2^63 - 2^16, the largest of 64 bits",
         [](long long v) { return std::to_string(v + 0x7FFFFFFFFFFF0000LL); }},
        {"plus 2^96, beyond 64 bits", twoTo96Plus},
        {"minus 2^16, negative", [](long long v) { return std::to_string(v - 65536); }},
        {"with white space, sign and a tail", [](long long v) { return " \t+" + std::to_string(v) + "abc"; }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeGzipBase64::decodingJSON(codedReplyWith(base64, c.number)), reply) << c.name;
}

TEST(DecodeGzipBase64, TheWrappingCharactersAreDroppedUncheckedAsUtf16Units) {
    const Value reply(Dictionary{{"z", "1"}});
    const std::string base64 = platform::base64::encode(*platform::json::write(reply));
    const auto plain = [](long long v) { return std::to_string(v); };
    // "é" and "名" take two and three bytes in UTF-8 but one UTF-16 unit each, so a decoder that
    // dropped single bytes would leave remains behind.
    EXPECT_EQ(DecodeGzipBase64::decodingJSON(codedReplyWith(base64, plain, "é", "名")), reply);
    // A character outside the BMP is two units: one goes, the other stays. At the end it trails
    // the last number, which still reads; at the start it leads the first, which reads as 0.
    EXPECT_EQ(DecodeGzipBase64::decodingJSON(codedReplyWith(base64, plain, "x", "😀")), reply);
    EXPECT_FALSE(DecodeGzipBase64::decodingJSON(codedReplyWith(base64, plain, "😀", "y")));
}

TEST(DecodeGzipBase64, ListAtTheTopLevelDecodes) {
    // Arrays count as a top-level value just as dictionaries do; a bare number does not, as the
    // bad-reply cases show.
    Value list(platform::Array{1, "a"});
    EXPECT_EQ(
        DecodeGzipBase64::decodingJSON(codedReply(platform::base64::encode(*platform::json::write(list)))),
        list);
}

TEST(DecodeGzipBase64, JsonThatCannotBeWrittenGivesNothingAndIsLogged) {
    platform::testkit::LogCapture log;
    // Raw bytes have no JSON form, so writing fails before any coding starts. The decoding tests
    // expect the same log text for failed parsing.
    EXPECT_FALSE(DecodeGzipBase64::codingJSON({{"blob", Value(Bytes{1, 2})}}));
    EXPECT_TRUE(log.contains("JSON序列化失败----"));
}

struct BadReply {
    const char* name;
    Bytes body;
    // True when the body gets as far as JSON parsing in decodingJSON, the one step whose failure
    // is logged; earlier failures must be silent.
    bool logsOnMain;
};

TEST(DecodeGzipBase64, RepliesThatDecodeToNothing) {
    const std::string goodBase64 = platform::base64::encode(std::string(R"({"z":"1"})"));
    Bytes truncated = codedReply(goodBase64);
    // A gzip stream ends in an 8-byte trailer of checksum and length. Cutting 6 bytes leaves the
    // compressed data whole but the trailer incomplete, so the decoder must insist on reaching the
    // end of the stream.
    truncated.resize(truncated.size() - 6);
    std::string notANumber = textOf(*GzipCodec::inflate(codedReply(goodBase64)));
    // Replaces just the first number, from after the "x" up to the first "_", so the wrapping and
    // the other pieces stay valid.
    notANumber.replace(1, notANumber.find('_') - 1, "abc");

    const std::vector<BadReply> cases = {
        {"not gzip data", bytesOf("<html>500</html>"), false},
        {"empty body", {}, false},
        {"gzip of an empty text", gzip(""), false},
        {"truncated gzip stream", truncated, false},
        {"one character", gzip("x"), false},
        {"only the wrapping", gzip("xy"), false},
        {"a piece that is not a number", gzip(notANumber), false},
        {"line breaks inside the Base64", codedReply("e30=\r\ne30="), false},
        {"bad Base64 padding", codedReply("e30"), false},
        {"text that is not UTF-8", gzip("x\xff\xfe_1y"), false},
        {"Base64 of bytes that are not UTF-8", codedReply(platform::base64::encode(std::string("\xff\xfe"))),
         false},
        {"Base64 of text that is not JSON", codedReply(platform::base64::encode(std::string("not json"))),
         true},
        {"Base64 of a bare JSON number", codedReply(platform::base64::encode(std::string("42"))), true},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps one case's line from being counted in the next.
        platform::testkit::LogCapture log;
        EXPECT_FALSE(DecodeGzipBase64::decodingJSON(c.body)) << c.name;
        EXPECT_EQ(log.contains("JSON序列化失败----"), c.logsOnMain) << c.name;
        EXPECT_EQ(log.lines().size(), c.logsOnMain ? 1u : 0u) << c.name;
    }
}

TEST(DecodeGzipBase64, SecondTransportReplies) {
    {
        // This transport has neither numbers nor Base64: the inflated text is the JSON itself.
        platform::testkit::LogCapture log;
        EXPECT_EQ(DecodeGzipBase64::dmn_decodingJSON(gzip(R"({"code":"1","data":[]})")),
                  Value(Dictionary{{"code", "1"}, {"data", platform::Array{}}}));
        EXPECT_TRUE(log.lines().empty());
    }
    {
        platform::testkit::LogCapture log;
        EXPECT_FALSE(DecodeGzipBase64::dmn_decodingJSON(bytesOf("plain text")));
        EXPECT_TRUE(log.lines().empty()) << "not gzip: no line";
    }
    // An empty body is handed to the JSON parser here and logged, whereas decodingJSON drops the
    // same body silently.
    for (const Bytes& body : {gzip(""), Bytes{}, gzip("{broken")}) {
        platform::testkit::LogCapture log;
        EXPECT_FALSE(DecodeGzipBase64::dmn_decodingJSON(body));
        EXPECT_TRUE(log.contains("JSON序列化失败----")) << "empty or broken JSON is a parse error here";
    }
}

TEST(GzipCodec, InflatedSizeIsCapped) {
    std::string big(GzipCodec::maxInflatedBytes + 1, 'a');
    Bytes bomb = *GzipCodec::compress(bytesOf(big));
    EXPECT_LT(bomb.size(), 64u * 1024) << "a small body that would inflate past the cap";
    EXPECT_FALSE(GzipCodec::inflate(bomb));

    // One byte less is exactly the cap, which is still allowed: the limit is inclusive.
    big.pop_back();
    auto atCap = GzipCodec::inflate(*GzipCodec::compress(bytesOf(big)));
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->size(), GzipCodec::maxInflatedBytes);

    // The second argument sets a cap for this call; six bytes fail at 5 and pass at 6.
    EXPECT_FALSE(GzipCodec::inflate(*GzipCodec::compress(bytesOf("abcdef")), 5));
    EXPECT_EQ(GzipCodec::inflate(*GzipCodec::compress(bytesOf("abcdef")), 6), bytesOf("abcdef"));
}

TEST(GzipCodec, ZlibStreamsInflateToo) {
    // Window bits 47 detect a zlib header as well as a gzip one.
    const Bytes zlibHelloWorld = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9,
                                  0x07, 0x00, 0x06, 0x2c, 0x02, 0x15};
    EXPECT_EQ(GzipCodec::inflate(zlibHelloWorld), bytesOf("hello"));
}

TEST(GzipCodec, ThreadsCodeAtTheSameTimeEachOnItsOwnStream) {
    std::vector<std::thread> threads;
    std::vector<int> intact(4, 0); // one int per thread: no two threads write the same word
    for (std::size_t t = 0; t < intact.size(); ++t) {
        threads.emplace_back([t, &intact] {
            // Length and letter differ per thread, from 3000 "a" to 6000 "d", so data leaking
            // between streams would show up as a mismatch.
            const std::string text(3000 + t * 1000, static_cast<char>('a' + t));
            bool ok = true;
            for (int round = 0; round < 50 && ok; ++round)
                ok = GzipCodec::inflate(*GzipCodec::compress(bytesOf(text))) == bytesOf(text);
            intact[t] = ok ? 1 : 0;
        });
    }
    // The results may be read only after every join, and a thread still joinable when its vector
    // is destroyed would end the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(intact, std::vector<int>(4, 1));
}
