/*
 * Posts form fields and sorts each result into a success or a failure. postForm() encodes the
 * fields and starts a task on the shared session; its completion handler calls judge() to reduce
 * the result to an Outcome, then posts that to the main scheduler, where one of the two callbacks
 * runs.
 */
#include "platform/kit/HttpClient.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Text.h"
#include "platform/net/Backend.h"
#include "platform/net/Session.h"

namespace platform::kit {

namespace {

bool isAcceptedType(const std::string& mimeType) {
    return mimeType == "application/json" || mimeType == "text/json" || mimeType == "text/javascript";
}

// A body of nothing but spaces, tabs and line ends counts as blank, and so does one with no bytes.
bool isBlank(const Bytes& body) {
    for (auto b : body) {
        if (b != ' ' && b != '\t' && b != '\r' && b != '\n')
            return false;
    }
    return true;
}

// At most one member is set. With both unset, the reply was accepted but had no content, and the
// success callback gets an empty optional.
struct Outcome {
    std::optional<Value> reply;
    std::optional<Error> error;
};

// The order of the checks decides the outcome. Status comes before the blank test, so a 500 with
// no body is still a failure; the blank test comes before the media type, so a 204 without a
// content type succeeds.
Outcome judge(const net::DataTaskResult& result, const std::string& url) {
    if (result.error)
        return {std::nullopt, result.error};
    if (!result.response)
        return {std::nullopt, net::transferError(urlLoading::badServerResponse, "", url)};
    const net::Response& response = *result.response;
    if (!response.isSuccessStatus())
        return {std::nullopt,
                net::transferError(urlLoading::badServerResponse,
                                   "Request failed: status " + std::to_string(response.status()), url)};
    if (isBlank(result.data))
        return {};
    if (!isAcceptedType(response.mimeType()))
        return {std::nullopt,
                net::transferError(urlLoading::cannotDecodeContent,
                                   "Request failed: unacceptable content-type: " + response.mimeType(), url)};
    Error jsonError;
    auto value = json::read(
        std::string_view(reinterpret_cast<const char*>(result.data.data()), result.data.size()), &jsonError);
    if (!value)
        return {std::nullopt, jsonError};
    return {std::move(value), std::nullopt};
}

} // namespace

std::string HttpClient::formBody(const Dictionary& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        // Names and values are encoded separately, so a '&' or '=' inside either cannot be taken
        // for a separator. Fields a = 1 and b = 2 give "a=1&b=2".
        body += text::formEncode(name) + "=" + text::formEncode(textForm(value));
    }
    return body;
}

void HttpClient::postForm(const std::string& url, const Dictionary& fields, Success success, Failure failure,
                          double timeout) {
    net::Request request(url);
    request.setMethod("POST");
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setBody(formBody(fields));
    request.setTimeout(timeout);

    auto task = net::Session::shared()->dataTask(
        request,
        [url, success = std::move(success), failure = std::move(failure)](const net::DataTaskResult& result) {
            Outcome outcome = judge(result, url);
            // The posted block owns the outcome and its own copies of the callbacks, because it
            // runs after this handler may have returned and its result is gone.
            Scheduler::main().post([outcome = std::move(outcome), success, failure] {
                if (outcome.error) {
                    if (failure)
                        failure(*outcome.error);
                } else if (success) {
                    success(outcome.reply);
                }
            });
        });
    task->resume();
}

} // namespace platform::kit
