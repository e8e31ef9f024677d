/*
 * Sends form-encoded requests on the shared URL session and turns each outcome into one callback.
 * Both request methods build their text with dealWithParam, start the task through start, and sort
 * the result by whether it holds a transport error. POST calls back on the queue the result
 * arrives on, while GET first moves to the main queue.
 */
#include "adapter/TBJHNetworkManager.h"

#include "adapter/AdapterText.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Text.h"
#include "platform/kit/ErrorToast.h"
#include "platform/net/Session.h"

namespace {

constexpr const char* kUnknownErrorText = "网络请求发生未知错误，请稍后再试！";

// Gives nothing for a body that is not JSON, so a success callback has to test its reply before
// reading it.
std::optional<platform::Value> decodeJson(const platform::Bytes& body) {
    return platform::json::read(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
}

// The code without a text becomes an empty text here, which PostWithURL takes as "no toast".
std::string errorText(const platform::Error& error) {
    return TBJHNetworkManager::showErrorInfoWithStatusCode(error.code()).value_or(std::string());
}

void start(platform::net::Request request, platform::net::DataTask::Completion completion) {
    request.setTimeout(TBJHNetworkManager::kTimeout);
    platform::net::Session::shared()->dataTask(std::move(request), std::move(completion))->resume();
}

} // namespace

// Names and values are encoded before they are joined, so a "&" or "=" inside a value cannot split
// a field. {"id": 7} gives "id=7&".
std::string TBJHNetworkManager::dealWithParam(const platform::Dictionary& params) {
    std::string body;
    for (const auto& [name, value] : params)
        body += platform::text::formEncode(name) + "=" +
                platform::text::formEncode(AdapterText::textForm(&value)) + "&";
    return body;
}

// Both request methods pass the code of a transport error, not the HTTP status of a completed
// reply.
std::optional<std::string> TBJHNetworkManager::showErrorInfoWithStatusCode(std::int64_t code) {
    namespace urlLoading = platform::urlLoading;
    switch (code) {
    case urlLoading::timedOut:
        return "网络请求超时，请稍后重试！";
    case urlLoading::unsupportedUrl:
        return "不支持的URL！";
    case urlLoading::cannotFindHost:
        return "未能找到指定的服务器！";
    case urlLoading::cannotConnectToHost:
        return "服务器连接失败！";
    case urlLoading::connectionLost:
        return "连接丢失，请稍后重试！";
    case urlLoading::notConnectedToInternet:
        return "互联网连接似乎是离线！";
    case -1012: // authentication cancelled
        return "操作无法完成！";
    case 500:
        return "服务器异常！";
    case 401:
        return std::nullopt;
    default:
        return kUnknownErrorText;
    }
}

void TBJHNetworkManager::PostWithURL(const std::string& url, const platform::Dictionary& params,
                                     Success success, Failure failure) {
    const std::string body = dealWithParam(params);
    platform::net::Request request(url);
    request.setMethod("POST");
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    // Counted after encoding, because the encoded text is what is sent.
    request.setHeader("Content-Length", std::to_string(body.size()));
    request.setBody(body);
    start(std::move(request), [success = std::move(success),
                               failure = std::move(failure)](const platform::net::DataTaskResult& result) {
        if (!result.error) {
            if (success)
                success(decodeJson(result.data));
            return;
        }
        // For 401 the text is empty: no toast appears, yet failure is still called, with the empty
        // text.
        const std::string text = errorText(*result.error);
        if (!text.empty())
            platform::ErrorToast::show(text);
        if (failure)
            failure(text);
    });
}

void TBJHNetworkManager::getWithURL(const std::string& url, const platform::Dictionary& params,
                                    Success success, Failure failure) {
    // Nothing is put between the two parts, so the url has to bring its own "?": "/list?" with
    // {"id": 7} gives "/list?id=7&".
    const std::string address =
        platform::text::percentEscape(url + dealWithParam(params), platform::text::UrlCharacters::Query);
    start(platform::net::Request(address), [success = std::move(success), failure = std::move(failure)](
                                               const platform::net::DataTaskResult& result) {
        // Exactly one branch below runs. An empty reply therefore does not mean failure; it can
        // also be a body that is not JSON.
        std::optional<platform::Value> reply;
        std::optional<std::string> error;
        if (result.error)
            error = errorText(*result.error);
        else
            reply = decodeJson(result.data);
        // Decoding is done before the move, so the main queue only runs the callback.
        platform::Scheduler::main().post(
            [success, failure, reply = std::move(reply), error = std::move(error)] {
                // Tests that an error is present, not that its text is filled: a 401 holds an
                // empty text and still has to reach failure.
                if (error) {
                    if (failure)
                        failure(*error);
                } else if (success) {
                    success(reply);
                }
            });
    });
}
