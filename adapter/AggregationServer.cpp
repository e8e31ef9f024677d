/*
 * Reads the server's address, signing key and platform id from the settings on each call, keeping
 * no copy between calls.
 */
#include "adapter/AggregationServer.h"

#include "platform/foundation/Settings.h"

std::string AggregationServer::url(std::string_view path) {
    std::string base = platform::Settings::text(kBaseUrlSetting).value_or("");
    // Without this return an empty base would yield a bare path such as "/init".
    if (base.empty())
        return {};
    // The paths bring their own slash, so "base//" with "/init" becomes "base/init".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + std::string(path);
}

std::string AggregationServer::signingKey() {
    return platform::Settings::text(kSignKeySetting).value_or("");
}

std::string AggregationServer::platformId() {
    return platform::Settings::text(kPlatformIdSetting).value_or("");
}
