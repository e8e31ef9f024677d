/*
 * Decodes each POST under the API prefix, records a bounded summary of it, runs the handler
 * registered for its path and encodes the handler's answer in the coding of that path. The
 * constructor routes these requests to Impl::serve, which picks the coding once and passes it on
 * to answer(). One mutex guards both the handler map and the record of requests, so other threads
 * can register handlers or read the record between requests. It is not held while a handler runs.
 */
#include "servers/SdkServer.h"

#include "servers/SdkWireCodec.h"

#include "platform/foundation/Json.h"

#include <deque>
#include <map>
#include <mutex>

namespace servers {

namespace {

constexpr const char* apiPrefix = "/sdkapi/";
constexpr std::size_t receivedLimit = 256;
constexpr std::size_t keptFields = 64;
constexpr std::size_t keptValueBytes = 256;

// What is kept of a request: never its body, and only so much of its fields.
SdkServerRequest summaryOf(const SdkServerRequest& request) {
    SdkServerRequest kept;
    kept.path = request.path;
    kept.contentType = request.contentType;
    if (request.fields) {
        platform::Dictionary fields;
        for (const auto& [key, value] : *request.fields) {
            if (fields.size() >= keptFields)
                break;
            // The cut counts bytes, not characters: a 300-byte text keeps its first 256 bytes.
            // Numbers and booleans are kept whole.
            if (value.isText() && value.asText().size() > keptValueBytes)
                fields[key] = value.asText().substr(0, keptValueBytes);
            else if (value.isObject() || value.isArray())
                fields[key] = platform::Value(); // nested values are not kept
            else
                fields[key] = value;
        }
        kept.fields = std::move(fields);
    }
    return kept;
}

} // namespace

// Matches the whole path exactly. Any path not named here, even one without a handler, counts as
// Coded.
SdkCoding codingForPath(const std::string& path) {
    if (path == "login/iosxiaohao" || path == "login/iosaddxiaohao")
        return SdkCoding::GzipJson;
    if (path == "Sdkmsg/indexios" || path == "Alipayapp/apppayios" || path == "Alipayappnew/apppayios")
        return SdkCoding::Form;
    return SdkCoding::Coded;
}

struct SdkServer::Impl {
    explicit Impl(HttpServerLimits limits) : http(limits) {}

    LoopbackHttpServer http;
    mutable std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::deque<SdkServerRequest> received;

    HttpReply serve(const HttpRequest& req) {
        SdkServerRequest request;
        // The route guarantees the prefix, so dropping its 8 characters turns
        // "/sdkapi/login/dologin" into "login/dologin", the form that handlers and codingForPath
        // use.
        request.path = req.path.substr(std::string_view(apiPrefix).size());
        request.contentType = req.contentType();
        request.body.assign(req.body.begin(), req.body.end());
        const SdkCoding coding = codingForPath(request.path);
        // A coded body that fails to decode leaves the fields unset, and the handler still runs,
        // so it has to check for that itself.
        if (coding == SdkCoding::Form)
            request.fields = SdkWireCodec::decodeForm(req.body);
        else
            request.fields = SdkWireCodec::decodeRequest(request.body);

        Handler handler;
        {
            std::lock_guard lock(mutex);
            // Dropping the oldest entry first keeps the record at 256 or fewer. The request is
            // recorded before the lookup, so one that ends in 404 is also in the record.
            if (received.size() >= receivedLimit)
                received.pop_front();
            received.push_back(summaryOf(request));
            // The handler is copied out so that it can run after the lock is released. It may then
            // call on() or received() without deadlock, and replacing it meanwhile does not
            // disturb the running copy.
            if (auto it = handlers.find(request.path); it != handlers.end())
                handler = it->second;
        }
        if (!handler)
            return HttpReply::html(404, "<html><body><h1>404 Not Found</h1></body></html>");
        return answer(handler(request), coding);
    }

    static HttpReply answer(const SdkReply& reply, SdkCoding coding) {
        if (reply.kind() == SdkReply::Kind::NoReply)
            return HttpReply::none();
        // A reply that is not JSON is passed on unchanged, timing included. Only JSON values are
        // encoded by the path's coding.
        if (reply.kind() != SdkReply::Kind::Json)
            return reply.http();
        HttpReply http = HttpReply::empty();
        switch (coding) {
        case SdkCoding::Coded: {
            const platform::Bytes body = SdkWireCodec::encodeReply(reply.value());
            http = HttpReply::bytes(reply.status(), "text/html; charset=UTF-8", {body.begin(), body.end()});
            break;
        }
        case SdkCoding::GzipJson: {
            const platform::Bytes body = SdkWireCodec::encodeGzipJson(reply.value());
            http = HttpReply::bytes(reply.status(), "text/html; charset=UTF-8", {body.begin(), body.end()});
            break;
        }
        case SdkCoding::Form:
            http = HttpReply::json(reply.value(), reply.status());
            break;
        }
        // The encoded reply is a new object, so the delay and the piecewise sending asked for by
        // the handler have to be carried over, or they would be lost.
        const HttpReply& timing = reply.http();
        if (timing.delay() > 0)
            http.after(timing.delay());
        if (timing.pieceSize() > 0)
            http.inPieces(timing.pieceSize(), timing.piecePause());
        return http;
    }
};

SdkServer::SdkServer(HttpServerLimits limits) : impl_(std::make_unique<Impl>(limits)) {
    impl_->http.handlePrefix(
        "POST", apiPrefix, [impl = impl_.get()](const HttpRequest& request) { return impl->serve(request); });
}

// Impl destroys its members in reverse order, so the record, the handlers and the mutex go before
// the HTTP server. Stopping first keeps requests from reaching them during destruction.
SdkServer::~SdkServer() {
    stop();
}

bool SdkServer::start(int port) {
    return impl_->http.start(port);
}

void SdkServer::stop() {
    impl_->http.stop();
}

int SdkServer::port() const {
    return impl_->http.port();
}

std::string SdkServer::baseUrl() const {
    return impl_->http.baseUrl();
}

std::string SdkServer::apiRoot() const {
    return baseUrl() + "sdkapi/";
}

void SdkServer::on(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[path] = std::move(handler);
}

LoopbackHttpServer& SdkServer::http() {
    return impl_->http;
}

void SdkServer::setLog(LoopbackHttpServer::Log log) {
    impl_->http.setLog(std::move(log));
}

std::vector<SdkServerRequest> SdkServer::received() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->received.begin(), impl_->received.end()};
}

// Searches from the newest entry back and returns a copy. A request already pushed out of the
// bounded record is not found.
std::optional<SdkServerRequest> SdkServer::lastRequest(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    for (auto it = impl_->received.rbegin(); it != impl_->received.rend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return std::nullopt;
}

} // namespace servers
