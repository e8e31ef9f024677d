#pragma once
// Real HTTP and HTTPS on libcurl. One worker thread drives a curl multi handle; every event of a
// transfer is handed to its Deliver function from that thread. Certificate checks stay on; the
// request's time-out bounds the whole exchange and is enforced by libcurl.

#include "platform/net/Backend.h"

#include <memory>

namespace platform::net {

class CurlBackend : public Backend {
public:
    CurlBackend();
    // Stops the worker; transfers still running end without further events.
    ~CurlBackend() override;

protected:
    void startImpl(TransferId id, Request request, TransferHandlers handlers) override;
    void cancelImpl(TransferId id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::net
