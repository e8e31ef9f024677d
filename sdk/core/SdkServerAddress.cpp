/*
 * Derives the server's four addresses from one base URL: current() fetches the setting,
 * fromBaseUrl() checks it and builds all the texts together, so an address object is either wholly
 * filled or wholly empty.
 */
#include "sdk/core/SdkServerAddress.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"

#include <cctype>

SdkServerAddress SdkServerAddress::current() {
    return fromBaseUrl(platform::Settings::text(settingKey).value_or(""));
}

namespace {

// Schemes compare without letter case (RFC 3986 3.1), as the network layer compares them.
bool isWebScheme(std::string scheme) {
    // tolower is undefined for negative values, hence the step through unsigned char.
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

} // namespace

SdkServerAddress SdkServerAddress::fromBaseUrl(const std::string& baseUrl) {
    SdkServerAddress address;
    auto url = platform::Url::parse(baseUrl);
    if (!url || url->host().empty() || !isWebScheme(url->scheme()))
        return address;
    std::string base = baseUrl;
    // back() needs a non-empty text; the host test above has already ruled the empty one out.
    if (base.back() != '/')
        base += '/';
    std::string hostAndPort = url->host();
    // Host "h" with port 8080 gives "h:8080"; without a named port no colon is added.
    if (url->port()) {
        hostAndPort += ':';
        hostAndPort += std::to_string(*url->port());
    }
    address.apiRoot_ = base + "sdkapi/";
    address.webRoot_ = "http://" + hostAndPort;
    address.referer_ = url->host() + "://";
    address.boxDownloadPage_ = address.webRoot_ + "/cdcloud/welcome/box";
    return address;
}
