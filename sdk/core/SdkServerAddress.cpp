#include "sdk/core/SdkServerAddress.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"

SdkServerAddress SdkServerAddress::current() {
    return fromBaseUrl(platform::Settings::text(settingKey).value_or(""));
}

SdkServerAddress SdkServerAddress::fromBaseUrl(const std::string& baseUrl) {
    SdkServerAddress address;
    auto url = platform::Url::parse(baseUrl);
    if (!url || url->host().empty() || (url->scheme() != "http" && url->scheme() != "https"))
        return address;
    std::string base = baseUrl;
    if (base.back() != '/')
        base += '/';
    std::string hostAndPort = url->host();
    if (url->port())
        hostAndPort += ":" + std::to_string(*url->port());
    address.apiRoot_ = base + "sdkapi/";
    address.webRoot_ = "http://" + hostAndPort;
    address.referer_ = url->host() + "://";
    address.boxDownloadPage_ = address.webRoot_ + "/cdcloud/welcome/box";
    return address;
}
