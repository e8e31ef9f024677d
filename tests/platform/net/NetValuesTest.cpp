// Header fields, media types and the mapping of libcurl's results onto URL-loading codes.

#include "platform/net/CurlErrors.h"
#include "platform/net/Headers.h"
#include "platform/net/Response.h"

#include "platform/foundation/Error.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;
using namespace platform::net;

// add() keeps a second field of the same name and get() returns the first, here "a". set()
// replaces both with a single "c" at the first one's position, so the field order stays
// Set-Cookie, content-type.
TEST(Headers, NamesIgnoreLetterCase) {
    Headers h;
    h.add("Set-Cookie", "a");
    h.add("set-cookie", "b");
    h.set("content-type", "text/html");
    EXPECT_EQ(h.get("SET-COOKIE"), "a");
    h.set("Set-Cookie", "c");
    EXPECT_EQ(h.fields(), (std::vector<Headers::Field>{{"Set-Cookie", "c"}, {"content-type", "text/html"}}));
    h.remove("CONTENT-TYPE");
    EXPECT_FALSE(h.has("Content-Type"));
}

// The value is cut at the semicolon and put in lower case. An empty header and a missing one both
// give an empty string.
TEST(Response, MimeTypeDropsParametersAndCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"application/json", "application/json"},
        {"Application/JSON; charset=utf-8", "application/json"},
        {"text/html;charset=UTF-8", "text/html"},
        {"", ""},
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(Response("u", 200, {{"Content-Type", header}}).mimeType(), expected) << header;
    EXPECT_EQ(Response("u", 200, {}).mimeType(), "");
}

TEST(CurlErrors, ResultsMapOntoUrlLoadingCodes) {
    // Each row holds curl's result, the system's errno and the expected code. The errno decides
    // only between the two CURLE_COULDNT_CONNECT rows: a refused connection and an unreachable
    // network get different codes. The last row has no URL-loading counterpart and falls back to
    // -1.
    const std::vector<std::tuple<CURLcode, long, std::int64_t>> cases = {
        {CURLE_OPERATION_TIMEDOUT, 0, urlLoading::timedOut},
        {CURLE_UNSUPPORTED_PROTOCOL, 0, urlLoading::unsupportedUrl},
        {CURLE_URL_MALFORMAT, 0, urlLoading::unsupportedUrl},
        {CURLE_COULDNT_RESOLVE_HOST, 0, urlLoading::cannotFindHost},
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, urlLoading::cannotConnectToHost},
        {CURLE_COULDNT_CONNECT, ENETUNREACH, urlLoading::notConnectedToInternet},
        {CURLE_RECV_ERROR, 0, urlLoading::connectionLost},
        {CURLE_GOT_NOTHING, 0, urlLoading::connectionLost},
        {CURLE_PARTIAL_FILE, 0, urlLoading::connectionLost},
        {CURLE_PEER_FAILED_VERIFICATION, 0, urlLoading::cannotConnectToHost},
        {CURLE_OUT_OF_MEMORY, 0, -1},
    };
    for (const auto& [curl, osErrno, code] : cases) {
        auto mapped = mapCurlError(curl, osErrno);
        EXPECT_EQ(mapped.code, code) << curl_easy_strerror(curl);
        // The fallback row needs a description too.
        EXPECT_FALSE(mapped.description.empty());
    }
}
