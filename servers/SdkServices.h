#pragma once
// The account and payment behaviour of the stand-in SDK server, installed on a server in one call:
// it opens the database and registers the handlers of every API path and web page. The signing
// keys come with the options (the program reads them from its settings; nothing here reads the
// settings, so a test's own settings are never cached early). The returned object owns the
// database and the handlers' state; it must outlive the server's stop().

#include "servers/SdkAccountService.h"
#include "servers/SdkPages.h"
#include "servers/SdkPaymentService.h"
#include "servers/SdkServiceContext.h"

#include <memory>
#include <string>

namespace servers {

class SdkServices {
public:
    // Nothing when the database cannot be opened; `error` then says why.
    static std::unique_ptr<SdkServices> install(SdkServer& server, SdkServicesOptions options,
                                                std::string* error = nullptr);

    SdkDatabase& database() { return *database_; }
    SdkAccountService& accounts() { return accounts_; }
    SdkPaymentService& payments() { return payments_; }
    SdkPages& pages() { return pages_; }
    const SdkServicesOptions& options() const { return context_.options; }

private:
    SdkServices(std::unique_ptr<SdkDatabase> database, SdkServicesOptions options, const SdkServer& server);

    std::unique_ptr<SdkDatabase> database_;
    SdkServiceContext context_;
    SdkAccountService accounts_;
    SdkPaymentService payments_;
    SdkPages pages_;
};

} // namespace servers
