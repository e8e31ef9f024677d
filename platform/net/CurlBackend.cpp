/*
 * Carries out HTTP transfers with libcurl's multi interface on one worker thread. startImpl() and
 * cancelImpl() leave work in two lists under a mutex and wake the worker; run() empties the lists,
 * drives the transfers and handles those that end. Each Transfer owns its libcurl handle, and its
 * callbacks pass response, data and end to the owner through handlers.deliver. The running map
 * belongs to the worker and needs no lock.
 */
#include "platform/net/CurlBackend.h"

#include "platform/net/CurlErrors.h"

#include <curl/curl.h>

#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::net {

namespace {

// libcurl's global setup is process-wide, so the flag makes it run once however many backends are
// created.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header lines arrive with their line end, so " text/html\r\n" becomes "text/html". Text of blanks
// alone becomes empty.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

// One exchange, owned by the worker thread from the moment it is added.
struct Transfer {
    TransferId id = 0;
    Request request;
    TransferHandlers handlers;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int status = 0;
    Headers responseHeaders;
    bool responseDelivered = false;

    // The easy handle goes first because libcurl keeps using the header list without copying it.
    // The handle must already be out of the multi handle by then.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
    }

    // Called for each body piece and again on success; the flag lets only the first call report.
    // By then the headers are those of the last head, and libcurl gives the status and URL reached
    // after any redirects.
    void deliverResponse() {
        if (responseDelivered)
            return;
        responseDelivered = true;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        char* effective = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        Response response(effective ? effective : request.url(), static_cast<int>(code), responseHeaders);
        // The event carries copies and no pointer to this transfer, which may be destroyed before
        // the event runs. The other events do the same.
        auto onResponse = handlers.response;
        if (onResponse)
            handlers.deliver([onResponse, response] { onResponse(response); });
    }

    // libcurl calls this once per header line, and the text has no terminating null, so its length
    // comes from size * count. Returning a different number would make libcurl abort the transfer.
    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line: a redirect or an interim reply came before; keep only the last head.
            t->responseHeaders = Headers();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            // The split is at the first colon, so "Host: a:80" gives the value "a:80". The blank
            // line that ends a head has no colon and is ignored.
            t->responseHeaders.add(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        }
        return size * count;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        t->deliverResponse();
        // libcurl's buffer is valid only during this call, so the bytes are copied before they are
        // handed on.
        Bytes piece(reinterpret_cast<const std::uint8_t*>(data),
                    reinterpret_cast<const std::uint8_t*>(data) + size * count);
        auto onData = t->handlers.data;
        if (onData && !piece.empty())
            t->handlers.deliver([onData, piece = std::move(piece)] { onData(piece); });
        return size * count;
    }

    // Sets up the handle on the worker thread. libcurl is given the addresses of this object and
    // its members, so a Transfer must stay where it is in memory; moving the unique_ptr that owns
    // it does not move it.
    bool configure() {
        easy = curl_easy_init();
        if (!easy)
            return false;
        curl_easy_setopt(easy, CURLOPT_URL, request.url().c_str());
        // Backend::start() checks only the first URL. These two options hold libcurl to http and
        // https for that URL and for every redirect it follows.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for timeouts, which do not suit a program with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Lets run() get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (request.timeout() > 0) {
            // Rounds up, because libcurl takes 0 as no time limit: 0.0004 seconds becomes 1 ms,
            // where plain truncation would give 0.
            auto ms = static_cast<long>(std::ceil(request.timeout() * 1000.0));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
        }

        const std::string& method = request.method();
        if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            // Tells libcurl to expect no body; with only the method name changed, it would wait
            // for one.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            // CUSTOMREQUEST changes only the method's name; the POSTFIELDS option below is what
            // makes libcurl send a body, for PUT as well as POST.
            if (method == "POST")
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
            else
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
            // The body lives in this transfer's own request until the transfer is removed.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body().size()));
            // An empty body is passed as "" because a null pointer would make libcurl fetch the
            // data through its read callback. The explicit size above lets a body contain zero
            // bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                             request.body().empty() ? ""
                                                    : reinterpret_cast<const char*>(request.body().data()));
        }

        for (const auto& [name, value] : request.headers().fields()) {
            std::string line = name;
            // libcurl takes "Name:" with nothing after it as an order to leave that header out.
            // "Name;" makes it send the header with an empty value.
            if (value.empty()) {
                line += ';';
            } else {
                line += ": ";
                line += value;
            }
            headerList = curl_slist_append(headerList, line.c_str());
        }
        // No "Expect: 100-continue" round trip for small bodies.
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }
};

} // namespace

// The mutex guards toAdd, toCancel and stopping, which callers and the worker share. The multi
// handle is driven by the worker; other threads touch it only to wake it, until the worker has
// been joined.
struct CurlBackend::Impl {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> toAdd;
    std::vector<TransferId> toCancel;
    bool stopping = false;
    std::thread worker;
    // Worker thread only.
    std::map<TransferId, std::unique_ptr<Transfer>> running;

    // curl_multi_wakeup may be called from another thread while the worker waits in
    // curl_multi_poll.
    void wake() { curl_multi_wakeup(multi); }

    void run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> adds;
            std::vector<TransferId> cancels;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    break;
                // Both lists are taken over under the lock and worked through after it is
                // released, so callers of start and cancel do not wait for libcurl.
                adds.swap(toAdd);
                cancels.swap(toCancel);
            }
            for (auto& t : adds)
                add(std::move(t));
            for (TransferId id : cancels)
                remove(id);

            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int queued = 0;
            // Removing a handle makes its message invalid. The result is therefore passed by
            // value, and msg is not read again after complete().
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg != CURLMSG_DONE)
                    continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                if (t)
                    complete(*t, msg->data.result);
            }
            // Waits for network activity, a wake-up or at most 1000 ms. A wake-up sent before the
            // wait begins is remembered by libcurl and ends it at once, so work queued since the
            // swap is not held up.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles must leave the multi handle before clear() destroys them. Transfers still
        // running at this point end without a finished or failed event.
        for (auto& [id, t] : running)
            curl_multi_remove_handle(multi, t->easy);
        running.clear();
    }

    // Takes ownership. A transfer that cannot be configured reports its failure and is destroyed
    // on return; otherwise it lives in running until remove().
    void add(std::unique_ptr<Transfer> t) {
        if (!t->configure()) {
            fail(*t, transferError(-1, "An unknown error occurred.", t->request.url()));
            return;
        }
        curl_multi_add_handle(multi, t->easy);
        running.emplace(t->id, std::move(t));
    }

    // Unknown ids are ignored, since a transfer may finish before its cancellation is handled. The
    // handle is detached before the erase, which destroys it.
    void remove(TransferId id) {
        auto it = running.find(id);
        if (it == running.end())
            return;
        curl_multi_remove_handle(multi, it->second->easy);
        running.erase(it);
    }

    static void fail(Transfer& t, const Error& error) {
        auto onFailed = t.handlers.failed;
        if (onFailed)
            t.handlers.deliver([onFailed, error] { onFailed(error); });
    }

    void complete(Transfer& t, CURLcode result) {
        if (result == CURLE_OK) {
            // A reply without a body, such as a 204, never reaches onBody(), so its response is
            // delivered here, ahead of finished.
            t.deliverResponse();
            auto onFinished = t.handlers.finished;
            if (onFinished)
                t.handlers.deliver([onFinished] { onFinished(); });
        } else {
            long osErrno = 0;
            curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
            auto mapped = mapCurlError(result, osErrno);
            fail(t, transferError(mapped.code, mapped.description, t.request.url()));
        }
        // Destroys the transfer that t refers to, so this must stay the last step.
        remove(t.id);
    }
};

CurlBackend::CurlBackend() : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
    // The multi handle has to exist before the thread starts. The worker uses a plain pointer to
    // Impl, which stays valid because the destructor joins the thread first.
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

// The order matters: set the flag, wake the worker so it sees it without waiting out its poll,
// join, and only then free the multi handle it was using. Transfers never picked up are dropped
// without an event.
CurlBackend::~CurlBackend() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake();
    impl_->worker.join();
    impl_->toAdd.clear();
    curl_multi_cleanup(impl_->multi);
}

void CurlBackend::startImpl(TransferId id, Request request, TransferHandlers handlers) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->handlers = std::move(handlers);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->toAdd.push_back(std::move(t));
    }
    impl_->wake();
}

// Cancelling reports no event of its own. A transfer still waiting is erased here without waking
// the worker; any other id is queued, because only the worker may touch running.
void CurlBackend::cancelImpl(TransferId id) {
    {
        std::lock_guard lock(impl_->mutex);
        // A transfer not yet picked up by the worker is simply dropped.
        auto& adds = impl_->toAdd;
        for (auto it = adds.begin(); it != adds.end(); ++it) {
            if ((*it)->id == id) {
                adds.erase(it);
                return;
            }
        }
        impl_->toCancel.push_back(id);
    }
    impl_->wake();
}

} // namespace platform::net
