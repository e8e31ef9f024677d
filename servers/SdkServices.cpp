#include "servers/SdkServices.h"

namespace servers {

SdkServices::SdkServices(std::unique_ptr<SdkDatabase> database, SdkServicesOptions options,
                         const SdkServer& server)
    : database_(std::move(database)), context_{*database_, std::move(options), &server}, accounts_(context_),
      payments_(context_), pages_(context_) {}

std::unique_ptr<SdkServices> SdkServices::install(SdkServer& server, SdkServicesOptions options,
                                                  std::string* error) {
    auto database = SdkDatabase::open(options.databasePath, error);
    if (!database)
        return nullptr;
    // The server may not listen yet: page addresses are made from it when a reply needs one.
    std::unique_ptr<SdkServices> services(new SdkServices(std::move(database), std::move(options), server));
    services->accounts_.install(server);
    services->payments_.install(server);
    services->pages_.install(server);
    return services;
}

} // namespace servers
