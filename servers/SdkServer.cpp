#include "servers/SdkServer.h"

#include "servers/SdkWireCodec.h"

#include "platform/foundation/Json.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace servers {

namespace {

constexpr const char* apiPrefix = "/sdkapi/";
// A request that is never answered is let go after this long at the latest, so that no test
// can leave a server thread behind for ever.
constexpr double maxHoldSeconds = 120;

std::string textOf(const platform::Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

SdkCoding codingForPath(const std::string& path) {
    if (path == "login/iosxiaohao" || path == "login/iosaddxiaohao")
        return SdkCoding::GzipJson;
    if (path == "Sdkmsg/indexios" || path == "Alipayapp/apppayios" || path == "Alipayappnew/apppayios")
        return SdkCoding::Form;
    return SdkCoding::Coded;
}

struct SdkServer::Impl {
    httplib::Server http;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, Handler> handlers;
    static constexpr std::size_t receivedLimit = 256;
    std::vector<SdkServerRequest> received;

    // Waits up to the given time; false when the server stops meanwhile.
    bool pause(double seconds) {
        std::unique_lock lock(mutex);
        return !released.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    void serve(const httplib::Request& req, httplib::Response& res) {
        SdkServerRequest request;
        request.path = req.path.substr(std::string_view(apiPrefix).size());
        request.contentType = req.get_header_value("Content-Type");
        request.body.assign(req.body.begin(), req.body.end());
        SdkCoding coding = codingForPath(request.path);
        if (coding == SdkCoding::Form)
            request.fields = SdkWireCodec::decodeForm(req.body);
        else
            request.fields = SdkWireCodec::decodeRequest(request.body);

        Handler handler;
        {
            std::lock_guard lock(mutex);
            // Only the most recent requests are kept: they carry passwords, and a local run is long.
            if (received.size() >= receivedLimit)
                received.erase(received.begin());
            received.push_back(request);
            if (auto it = handlers.find(request.path); it != handlers.end())
                handler = it->second;
        }
        if (!handler) {
            res.status = 404;
            res.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html; charset=UTF-8");
            return;
        }
        answer(handler(request), coding, res);
    }

    void answer(const SdkReply& reply, SdkCoding coding, httplib::Response& res) {
        if (reply.kind() == SdkReply::Kind::NoReply) {
            pause(maxHoldSeconds);
            // The client has given up or the server is stopping; what is sent now reaches no one.
            res.status = 500;
            return;
        }
        if (reply.delay() > 0 && !pause(reply.delay()))
            return;

        std::string contentType = reply.contentType();
        platform::Bytes body = reply.body();
        res.status = reply.status();
        if (reply.kind() == SdkReply::Kind::Json) {
            switch (coding) {
            case SdkCoding::Coded:
                body = SdkWireCodec::encodeReply(reply.value());
                contentType = "text/html; charset=UTF-8";
                break;
            case SdkCoding::GzipJson:
                body = SdkWireCodec::encodeGzipJson(reply.value());
                contentType = "text/html; charset=UTF-8";
                break;
            case SdkCoding::Form: {
                auto text = platform::json::write(reply.value()).value_or("null");
                body.assign(text.begin(), text.end());
                contentType = "application/json; charset=utf-8";
                break;
            }
            }
        }
        if (reply.pieceSize() == 0 || body.size() <= reply.pieceSize()) {
            res.set_content(textOf(body), contentType);
            return;
        }
        auto shared = std::make_shared<platform::Bytes>(std::move(body));
        std::size_t pieceSize = reply.pieceSize();
        double pauseSeconds = reply.piecePause();
        res.set_content_provider(
            shared->size(), contentType,
            [this, shared, pieceSize, pauseSeconds](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0 && !pause(pauseSeconds))
                    return false;
                std::size_t n = std::min(pieceSize, shared->size() - offset);
                return sink.write(reinterpret_cast<const char*>(shared->data()) + offset, n);
            });
    }
};

SdkServer::SdkServer() : impl_(std::make_unique<Impl>()) {
    // One request per connection: no idle keep-alive connection holds a stop back.
    impl_->http.set_keep_alive_max_count(1);
    impl_->http.Post(
        R"(/sdkapi/(.+))",
        [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->serve(req, res); });
}

SdkServer::~SdkServer() {
    stop();
}

bool SdkServer::start(int port) {
    if (impl_->thread.joinable())
        return true;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = false;
    }
    if (port == 0) {
        impl_->port = impl_->http.bind_to_any_port("127.0.0.1");
        if (impl_->port <= 0)
            return false;
    } else {
        if (!impl_->http.bind_to_port("127.0.0.1", port))
            return false;
        impl_->port = port;
    }
    impl_->thread = std::thread([impl = impl_.get()] { impl->http.listen_after_bind(); });
    // Until the accept loop runs, a stop would not reach it; so start returns only then.
    while (!impl_->http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void SdkServer::stop() {
    if (!impl_->thread.joinable())
        return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    impl_->http.stop();
    impl_->thread.join();
}

int SdkServer::port() const {
    return impl_->port;
}

std::string SdkServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

std::string SdkServer::apiRoot() const {
    return baseUrl() + "sdkapi/";
}

void SdkServer::on(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[path] = std::move(handler);
}

std::vector<SdkServerRequest> SdkServer::received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::optional<SdkServerRequest> SdkServer::lastRequest(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    for (auto it = impl_->received.rbegin(); it != impl_->received.rend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return std::nullopt;
}

} // namespace servers
