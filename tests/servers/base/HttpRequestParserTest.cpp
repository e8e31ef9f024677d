// The request reader of the server base: what it accepts, in whatever pieces the bytes arrive,
// and what it refuses with which status.

#include "servers/base/HttpRequestParser.h"

#include <gtest/gtest.h>
#include <zlib.h>

using servers::HttpRequestParser;
using servers::HttpServerLimits;
using State = HttpRequestParser::State;

namespace {

// Packs the text with zlib in a single call. The output is given deflateBound plus 32 bytes, so
// one deflate with Z_FINISH can complete, and is then cut to the bytes written.
std::string gzip(const std::string& text) {
    z_stream s{};
    // A window value of 31 is 15, the largest window, plus 16, which asks zlib for a gzip header
    // and trailer instead of its own.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, text.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Small enough to be crossed with short inputs. The cases below are built around these numbers, so
// changing a limit means changing them as well.
HttpServerLimits smallLimits() {
    HttpServerLimits limits;
    limits.maxHeadBytes = 1024;
    limits.maxBodyBytes = 4096;
    limits.maxInflatedBytes = 64 * 1024;
    return limits;
}

} // namespace

TEST(HttpRequestParser, ReadsARequestInAnyPieces) {
    const std::string bytes =
        "POST /sdkapi/login/dologin?x=1&y=%20 HTTP/1.1\r\nHost: a\r\nContent-Type: text/html\r\n"
        "Content-Length: 5\r\n\r\nhello";
    // One byte at a time splits every line break and header name, 7 makes uneven cuts, and the
    // full size is a single feed. The last piece may be shorter, as substr stops at the end.
    for (std::size_t piece : {std::size_t(1), std::size_t(7), bytes.size()}) {
        HttpServerLimits limits = smallLimits();
        HttpRequestParser parser(limits);
        State state = State::NeedMore;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            // Checked before each feed, so a parser that reports completion before the last piece
            // fails too.
            ASSERT_EQ(state, State::NeedMore) << "piece " << piece;
            state = parser.feed(std::string_view(bytes).substr(at, piece));
        }
        ASSERT_EQ(state, State::Complete) << "piece " << piece;
        EXPECT_EQ(parser.request().method, "POST");
        EXPECT_EQ(parser.request().path, "/sdkapi/login/dologin");
        EXPECT_EQ(parser.request().query, "x=1&y=%20");
        EXPECT_EQ(parser.request().contentType(), "text/html");
        EXPECT_EQ(parser.request().body, "hello");
    }
}

TEST(HttpRequestParser, ChunkedAndCompressedBodies) {
    HttpServerLimits limits = smallLimits();
    HttpRequestParser chunked(limits);
    // The first feed ends between two chunks. The text after the semicolon is a chunk extension
    // and must not reach the body; the zero-sized chunk in the second feed ends the request.
    EXPECT_EQ(chunked.feed("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n"),
              State::NeedMore);
    EXPECT_EQ(chunked.feed("6\r\n world\r\n0\r\n\r\n"), State::Complete);
    EXPECT_EQ(chunked.request().body, "hello world");

    const std::string packed = gzip("{\"z\":\"1\"}");
    HttpRequestParser inflated(limits);
    // Content-Length counts the packed bytes, while the body handed out is the unpacked text.
    EXPECT_EQ(inflated.feed("POST /a HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: " +
                            std::to_string(packed.size()) + "\r\n\r\n" + packed),
              State::Complete);
    EXPECT_EQ(inflated.request().body, "{\"z\":\"1\"}");
}

TEST(HttpRequestParser, AsksForTheBodyAfterExpectContinue) {
    HttpServerLimits limits = smallLimits();
    HttpRequestParser parser(limits);
    parser.feed("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n");
    // True once the head is complete and the body is still to come; it goes back to false when the
    // body has arrived.
    EXPECT_TRUE(parser.awaitsContinue());
    EXPECT_EQ(parser.feed("abc"), State::Complete);
    EXPECT_FALSE(parser.awaitsContinue());
}

TEST(HttpRequestParser, RefusesWhatBreaksTheLimitsOrTheProtocol) {
    // Packed, this stays far below the 4096-byte body limit, so only the limit on unpacked bytes
    // can refuse it. The next one unpacks to exactly that limit and is accepted.
    const std::string bomb = gzip(std::string(64 * 1024 + 1, 'a')); // a few hundred bytes
    const std::string justFits = gzip(std::string(64 * 1024, 'a'));
    // Chunk sizes are hexadecimal: 1001 is 4097, one past the body limit, and is refused from the
    // size line alone, before its data arrives. Both 2000-character cases exceed the 1024-byte
    // head, one of them without its end ever being sent.
    struct Case {
        std::string bytes;
        int status; // 0: accepted
    } cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", 0},
        {"GET /" + std::string(2000, 'a') + " HTTP/1.1\r\n\r\n", 431},
        {"GET / HTTP/1.1\r\nX: " + std::string(2000, 'a'), 431},  // no end of head in sight
        {"POST / HTTP/1.1\r\nContent-Length: 4097\r\n\r\n", 413}, // refused before the body
        {"POST / HTTP/1.1\r\nContent-Length: 12345678901234567890\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1001\r\n", 413},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) +
             "\r\n\r\n" + bomb,
         413},
        {"POST / HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(justFits.size()) +
             "\r\n\r\n" + justFits,
         0},
        {"POST / HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nnope", 400},
        {"POST / HTTP/1.1\r\nContent-Encoding: br\r\nContent-Length: 0\r\n\r\n", 415},
        {"GET / HTTP/2.0\r\n\r\n", 505},
        {"GET\r\n\r\n", 400},
        {"GET relative HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n folded\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nno colon\r\n\r\n", 400},
        {"GET /a\x01 HTTP/1.1\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        HttpServerLimits limits = smallLimits();
        // A new parser for each case, so one failure cannot carry over into the next.
        HttpRequestParser parser(limits);
        const State state = parser.feed(c.bytes);
        if (c.status == 0) {
            EXPECT_EQ(state, State::Complete) << c.bytes.substr(0, 60);
        } else {
            // Fatal, because the status and reason below have a meaning only after a failure.
            ASSERT_EQ(state, State::Failed) << c.bytes.substr(0, 60);
            EXPECT_EQ(parser.failureStatus(), c.status) << c.bytes.substr(0, 60);
            EXPECT_FALSE(parser.failureReason().empty());
        }
    }
}
