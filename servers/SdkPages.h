#pragma once
// The stand-in SDK server's web pages.

#include "servers/SdkServiceContext.h"

namespace servers {

class SdkPages {
public:
    static constexpr const char* userCentreKeySetting = "UserCentreSignKey";

    explicit SdkPages(SdkServiceContext& context) : context_(context) {}
    void install(SdkServer& server);

private:
    SdkServiceContext& context_;
};

} // namespace servers
