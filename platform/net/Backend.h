#pragma once
// The seam under connections and data tasks: one backend moves every HTTP exchange of the
// process. CurlBackend speaks real HTTP; ScriptedBackend lets a unit test answer by hand.
//
// A transfer reports, through its Deliver function and in this order: one response, zero or more
// pieces of data, then finished; or failed at any point (then nothing more). Deliver is called
// from whatever thread the backend runs on; it moves each event to the owner's thread (the main
// scheduler for a connection, the session's queue for a data task).

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::net {

using TransferId = std::uint64_t;

struct TransferHandlers {
    std::function<void(std::function<void()>)> deliver;
    std::function<void(const Response&)> response;
    std::function<void(const Bytes&)> data;
    std::function<void()> finished;
    std::function<void(const Error&)> failed;
};

class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // Starts a transfer and returns its id. A URL that is not absolute http or https fails with
    // urlLoading::unsupportedUrl, delivered like any other event (never synchronously).
    TransferId start(Request request, TransferHandlers handlers);
    // Stops a transfer; the backend delivers nothing more for it. Events already handed to
    // Deliver may still arrive: owners ignore them once they have cancelled.
    void cancel(TransferId id);

    // The backend of this process: the libcurl backend, made on first use, unless a test has
    // installed another. Thread-safe.
    static std::shared_ptr<Backend> shared();
    // Installs a backend and returns the one that was in force; installing nothing brings the
    // libcurl backend back on next use.
    static std::shared_ptr<Backend> install(std::shared_ptr<Backend> backend);

protected:
    virtual void startImpl(TransferId id, Request request, TransferHandlers handlers) = 0;
    virtual void cancelImpl(TransferId id) = 0;

private:
    std::atomic<TransferId> nextId_{1};
};

// Whether the text is an absolute http or https URL with a host.
bool isLoadableUrl(const std::string& url);

// The user-info key that names the URL of a failed transfer.
inline constexpr std::string_view failingUrlKey = "failingURL";
// An error of the URL-loading domain for a transfer of that URL; an empty description gives the
// code's usual one.
Error transferError(std::int64_t code, std::string description, const std::string& url);

} // namespace platform::net
