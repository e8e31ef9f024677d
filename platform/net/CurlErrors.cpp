/*
 * Translates a libcurl result code, plus the OS error of a failed connect, into a URL-loading code
 * and a message. Codes that mean the same to a caller share one case, and a code without a case
 * falls through to the default, so each input yields a result.
 */
#include "platform/net/CurlErrors.h"

#include "platform/foundation/Error.h"

#include <cerrno>
#include <curl/curl.h>

namespace platform::net {

MappedCurlError mapCurlError(int curlCode, long osErrno) {
    using namespace urlLoading;
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OPERATION_TIMEDOUT:
        return {timedOut, "The request timed out."};
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return {unsupportedUrl, "unsupported URL"};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return {cannotFindHost, "A server with the specified hostname could not be found."};
    case CURLE_COULDNT_CONNECT:
        // The OS error counts only here: ENETUNREACH or ENETDOWN means this machine has no route
        // out, so the caller hears "offline" rather than "server refused". With osErrno 0 the
        // server is blamed.
        if (osErrno == ENETUNREACH || osErrno == ENETDOWN)
            return {notConnectedToInternet, "The Internet connection appears to be offline."};
        return {cannotConnectToHost, "Could not connect to the server."};
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return {connectionLost, "The network connection was lost."};
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_TOO_MANY_REDIRECTS:
        return {badServerResponse, "The server returned a bad response."};
    case CURLE_BAD_CONTENT_ENCODING:
        return {cannotDecodeContent, "Cannot decode raw data."};
    case CURLE_ABORTED_BY_CALLBACK:
        return {cancelled, "cancelled"};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return {cannotConnectToHost, "A secure connection to the server could not be made."};
    default:
        // -1 marks a code without a mapping; libcurl's own text is appended so that the cause
        // stays visible in the message.
        return {-1, std::string("An unknown error occurred: ") +
                        curl_easy_strerror(static_cast<CURLcode>(curlCode))};
    }
}

} // namespace platform::net
