/*
 * Keeps the process-wide backend and does the work common to every backend: numbering transfers,
 * refusing URLs that cannot be loaded, and building errors. start() checks the URL before a
 * concrete backend sees the request, then hands over to startImpl(). shared() and install() use
 * the same slot under one mutex, so a backend can be swapped while other threads ask for it.
 */
#include "platform/net/Backend.h"

#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Url.h"
#include "platform/net/CurlBackend.h"

#include <mutex>

namespace platform::net {

namespace {
std::mutex sharedMutex;

// Made after the main scheduler, so that it is destroyed first: the libcurl worker may still hand
// an event to the scheduler while it stops.
std::shared_ptr<Backend>& sharedSlot() {
    Scheduler::main();
    static std::shared_ptr<Backend> slot;
    return slot;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return sameHeaderName(a, b);
}
} // namespace

// Text that does not parse, or has no host, is refused before the scheme is looked at. The scheme
// may be in either case, so "HTTPS" passes.
bool isLoadableUrl(const std::string& url) {
    auto parsed = Url::parse(url);
    if (!parsed || parsed->host().empty())
        return false;
    return equalsIgnoringCase(parsed->scheme(), "http") || equalsIgnoringCase(parsed->scheme(), "https");
}

namespace {
std::string defaultDescription(std::int64_t code) {
    switch (code) {
    case urlLoading::cancelled:
        return "cancelled";
    case urlLoading::timedOut:
        return "The request timed out.";
    case urlLoading::unsupportedUrl:
        return "unsupported URL";
    case urlLoading::cannotFindHost:
        return "A server with the specified hostname could not be found.";
    case urlLoading::cannotConnectToHost:
        return "Could not connect to the server.";
    case urlLoading::connectionLost:
        return "The network connection was lost.";
    case urlLoading::notConnectedToInternet:
        return "The Internet connection appears to be offline.";
    case urlLoading::badServerResponse:
        return "The server returned a bad response.";
    case urlLoading::cannotDecodeContent:
        return "Cannot decode raw data.";
    default:
        return "An unknown error occurred.";
    }
}
} // namespace

// The description is taken by value so that an empty one can be replaced by the code's default
// text. The URL goes into the error's info under failingUrlKey.
Error transferError(std::int64_t code, std::string description, const std::string& url) {
    if (description.empty())
        description = defaultDescription(code);
    platform::Dictionary info;
    info[std::string(Error::descriptionKey)] = std::move(description);
    info[std::string(failingUrlKey)] = url;
    return Error(std::string(urlLoading::domain), code, std::move(info));
}

TransferId Backend::start(Request request, TransferHandlers handlers) {
    // The id is taken before the URL check, so a refused transfer also gets a number of its own.
    // The counter is atomic, so starts on several threads get different ids.
    TransferId id = nextId_++;
    if (!isLoadableUrl(request.url())) {
        auto failed = handlers.failed;
        auto error = transferError(urlLoading::unsupportedUrl, "unsupported URL", request.url());
        if (handlers.deliver && failed)
            handlers.deliver([failed, error] { failed(error); });
        return id;
    }
    startImpl(id, std::move(request), std::move(handlers));
    return id;
}

// The id may belong to a transfer that start() refused or that has already ended, so cancelImpl()
// must accept ids it does not know.
void Backend::cancel(TransferId id) {
    cancelImpl(id);
}

std::shared_ptr<Backend> Backend::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    // The lock is held while the backend is made, so two threads asking first at the same time
    // still share one.
    if (!slot)
        slot = std::make_shared<CurlBackend>();
    return slot;
}

std::shared_ptr<Backend> Backend::install(std::shared_ptr<Backend> backend) {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    // The old backend is handed back rather than dropped here, so its destructor, which may have
    // to stop a thread, does not run under the mutex.
    auto previous = std::move(slot);
    slot = std::move(backend);
    return previous;
}

} // namespace platform::net
