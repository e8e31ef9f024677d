/*
 * Turns the bytes of a connection into one request. feed() gathers them in a buffer until the
 * blank line that ends the head, has the head checked and split, then tries to read the body again
 * each time more bytes arrive. The body readers hand a whole body to finish(), which undoes its
 * content encoding and completes the request. A check that fails goes through fail(), which drops
 * the buffer and ends the reading for good. The text views used on the way point into that buffer.
 */
#include "servers/base/HttpRequestParser.h"

#include "servers/base/BoundedInflate.h"

#include <algorithm>
#include <cctype>

namespace servers {

namespace {

// Applies to the target as sent, before an absolute one is cut down to its path.
constexpr std::size_t maxTargetBytes = 8192;

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isTokenChar(char c) {
    // Space and colon are not among these, so a header line such as "Host : x" fails on its name.
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// A decimal count with at most 15 digits; nothing for anything else.
std::optional<std::size_t> decimalCount(std::string_view text) {
    // Fifteen digits reach 999999999999999 at most, so the sum cannot overflow a 64-bit size.
    // Signs and lists such as "5, 5" are refused as non-digits.
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    std::size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

// Twelve hex digits stay below 2^48, so adding the result to a body size cannot wrap in 64 bits.
// "1a" gives 1 * 16 + 10 = 26.
std::optional<std::size_t> hexCount(std::string_view text) {
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::size_t n = 0;
    for (char c : text) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
        if (d < 0)
            return std::nullopt;
        n = n * 16 + static_cast<std::size_t>(d);
    }
    return n;
}

} // namespace

// Returns the failed state so that callers can leave with it in one statement. Clearing the buffer
// invalidates the views into it, so a caller must return at once.
HttpRequestParser::State HttpRequestParser::fail(int status, std::string reason) {
    state_ = State::Failed;
    failureStatus_ = status;
    failureReason_ = std::move(reason);
    buffer_.clear();
    return state_;
}

// Stays true from one feed to the next until the body is complete, so the caller has to remember
// that it already sent the interim reply.
bool HttpRequestParser::awaitsContinue() const {
    return state_ == State::NeedMore && headRead_ && expectsContinue_;
}

HttpRequestParser::State HttpRequestParser::feed(std::string_view bytes) {
    if (state_ != State::NeedMore)
        return state_;
    buffer_.append(bytes);
    if (!headRead_) {
        // The whole buffer is searched, since the blank line may arrive split between two feeds.
        const std::size_t end = buffer_.find("\r\n\r\n");
        if (end == std::string::npos) {
            // Without this check a head that never ends would grow the buffer without bound.
            if (buffer_.size() > limits_.maxHeadBytes)
                return fail(431, "request head over " + std::to_string(limits_.maxHeadBytes) + " bytes");
            return state_;
        }
        if (end + 4 > limits_.maxHeadBytes)
            return fail(431, "request head over " + std::to_string(limits_.maxHeadBytes) + " bytes");
        headRead_ = true;
        bodyStart_ = end + 4;
        if (parseHead(std::string_view(buffer_).substr(0, end)) == State::Failed)
            return state_;
    }
    // The bytes that ended the head may already hold the body. A request that announces no body
    // has length 0 and completes here.
    return chunked_ ? readChunkedBody() : readBody();
}

HttpRequestParser::State HttpRequestParser::parseHead(std::string_view head) {
    // The head comes without its final blank line, so its last line has no line end: the search
    // then gives npos, which ends the header loop below.
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace)
        return fail(400, "malformed request line");
    const std::string_view method = requestLine.substr(0, firstSpace);
    std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (!isToken(method))
        return fail(400, "malformed method");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return fail(505, "unsupported HTTP version");
    if (target.size() > maxTargetBytes)
        return fail(414, "request target over " + std::to_string(maxTargetBytes) + " bytes");
    // An absolute target ("http://host/path") is read by its path.
    if (const std::size_t scheme = target.find("://"); scheme != std::string_view::npos && target[0] != '/') {
        // In the form above "://" is at 4, the search starts at 7 and finds the slash at 11, which
        // leaves "/path". A target that starts with "/" is left alone even when its query holds
        // "://".
        const std::size_t slash = target.find('/', scheme + 3);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    if (target.empty() || target[0] != '/')
        return fail(400, "request target is not a path");
    // The target is all that lies between the first and the last space, so "GET /a b HTTP/1.1"
    // gives "/a b" and is refused here for its space.
    for (char c : target) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return fail(400, "request target holds control characters");
    }
    // Stored before the headers are checked, so that a request refused for a header still has its
    // method and path for the log.
    request_.method = std::string(method);
    const std::size_t question = target.find('?');
    request_.path = std::string(target.substr(0, question));
    request_.query = question == std::string_view::npos ? "" : std::string(target.substr(question + 1));
    // A fragment is cut off: "a=1#top" becomes "a=1".
    if (const std::size_t hash = request_.query.find('#'); hash != std::string::npos)
        request_.query.resize(hash);

    std::optional<std::size_t> length;
    std::string transferEncoding;
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line =
            head.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        if (line.empty())
            continue;
        if (line[0] == ' ' || line[0] == '\t')
            return fail(400, "folded header line");
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
            return fail(400, "malformed header line");
        if (request_.headers.size() >= limits_.maxHeaders)
            return fail(431, "more than " + std::to_string(limits_.maxHeaders) + " headers");
        std::string name = lower(line.substr(0, colon));
        std::string value(trim(line.substr(colon + 1)));
        if (name == "content-length") {
            auto n = decimalCount(value);
            // A repeated header is accepted when it gives the same number; 5 and then 6 would
            // leave the end of the body unclear.
            if (!n || (length && *length != *n))
                return fail(400, "malformed Content-Length");
            length = n;
        } else if (name == "transfer-encoding") {
            transferEncoding = lower(value);
        } else if (name == "expect" && lower(value) == "100-continue") {
            expectsContinue_ = true;
        }
        request_.headers.emplace_back(std::move(name), std::move(value));
    }
    if (!transferEncoding.empty()) {
        // The two could place the end of the body differently, so neither is preferred.
        if (length)
            return fail(400, "both Content-Length and Transfer-Encoding");
        if (transferEncoding != "chunked")
            return fail(501, "unsupported Transfer-Encoding");
        chunked_ = true;
    }
    contentLength_ = length.value_or(0);
    // Refused on the announced size alone, without waiting for the body.
    if (contentLength_ > limits_.maxBodyBytes)
        return fail(413, "body of " + std::to_string(contentLength_) + " bytes over " +
                             std::to_string(limits_.maxBodyBytes));
    return state_;
}

HttpRequestParser::State HttpRequestParser::readBody() {
    if (buffer_.size() - bodyStart_ < contentLength_)
        return state_;
    // Bytes after the body belong to no request of ours (one request per connection).
    return finish(buffer_.substr(bodyStart_, contentLength_));
}

// Decodes from the first chunk again on each call; no position is kept in between. For
// "5\r\nhello\r\n0\r\n\r\n" the size line ends at 1, the data starts at 3, the next size line at
// 10, and the empty line at 13 finishes the body "hello".
HttpRequestParser::State HttpRequestParser::readChunkedBody() {
    // Chunk framing may not make the buffered bytes much larger than the body they carry.
    if (buffer_.size() - bodyStart_ > 2 * limits_.maxBodyBytes + 65536)
        return fail(413, "chunked body over " + std::to_string(limits_.maxBodyBytes) + " bytes");
    std::string body;
    std::size_t at = bodyStart_;
    const std::string_view all(buffer_);
    for (;;) {
        const std::size_t lineEnd = all.find("\r\n", at);
        if (lineEnd == std::string_view::npos) {
            // A size line is short; this much without a line end is not one, and waiting on would
            // only fill the buffer.
            if (all.size() - at > 1024)
                return fail(400, "malformed chunk size");
            return state_;
        }
        std::string_view sizeText = all.substr(at, lineEnd - at);
        // A chunk extension after ";" is ignored: "1a;x=y" is read as 1a.
        sizeText = trim(sizeText.substr(0, sizeText.find(';')));
        auto size = hexCount(sizeText);
        if (!size)
            return fail(400, "malformed chunk size");
        // Tested before the chunk's data has arrived, so an announced size over the limit fails at
        // once.
        if (body.size() + *size > limits_.maxBodyBytes)
            return fail(413, "chunked body over " + std::to_string(limits_.maxBodyBytes) + " bytes");
        at = lineEnd + 2;
        if (*size == 0) {
            // Trailers up to the empty line; they are not kept.
            const std::size_t end = all.find("\r\n", at);
            if (end == std::string_view::npos)
                return all.size() - at > limits_.maxHeadBytes ? fail(431, "chunk trailers too long") : state_;
            if (end == at)
                return finish(std::move(body));
            // At least one trailer line is present, so the end is the line end followed by an
            // empty line.
            const std::size_t trailersEnd = all.find("\r\n\r\n", at);
            if (trailersEnd == std::string_view::npos)
                return all.size() - at > limits_.maxHeadBytes ? fail(431, "chunk trailers too long") : state_;
            return finish(std::move(body));
        }
        // The 2 are the line end after the data; the chunk is taken only when both are there.
        if (all.size() - at < *size + 2)
            return state_;
        if (all.substr(at + *size, 2) != "\r\n")
            return fail(400, "malformed chunk");
        body.append(all.substr(at, *size));
        at += *size + 2;
    }
}

HttpRequestParser::State HttpRequestParser::finish(std::string body) {
    buffer_.clear();
    const std::string encoding = lower(request_.header("content-encoding").value_or(""));
    // One encoding is understood, not a list: "gzip, deflate" ends in the 415 below. The body is
    // stored only after it inflates, so a failed request has none.
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
        InflateResult inflated = inflateBounded(body, limits_.maxInflatedBytes);
        if (inflated.outcome == InflateOutcome::TooLarge)
            return fail(413, "inflated body over " + std::to_string(limits_.maxInflatedBytes) + " bytes");
        if (inflated.outcome == InflateOutcome::Corrupt)
            return fail(400, "body does not inflate");
        body = std::move(inflated.bytes);
    } else if (!encoding.empty() && encoding != "identity") {
        return fail(415, "unsupported Content-Encoding");
    }
    request_.body = std::move(body);
    state_ = State::Complete;
    return state_;
}

} // namespace servers
