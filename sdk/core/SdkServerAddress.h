#pragma once
// The SDK server's addresses, all built from one setting: "SdkServerBaseURL" of the settings
// property list (an http or https URL such as "http://127.0.0.1:18080/"; the scheme in any letter
// case, the base URL otherwise kept as written).
//
//   API root     base URL (with a final "/") followed by "sdkapi/"
//   web root     "http://" and the server's host (with its port when the base URL names one)
//   Referer      the server's host followed by "://" (the host written as a URL scheme)
//   box page     the web root followed by "/cdcloud/welcome/box"
//
// A missing or unusable setting gives empty texts (the Settings reader logs the missing key), so
// requests fail as unsupported URLs instead of going anywhere unintended.

#include <string>

class SdkServerAddress {
public:
    static constexpr const char* settingKey = "SdkServerBaseURL";

    // The addresses of the base URL in the settings.
    static SdkServerAddress current();
    // The addresses of a given base URL.
    static SdkServerAddress fromBaseUrl(const std::string& baseUrl);

    const std::string& apiRoot() const { return apiRoot_; }
    const std::string& webRoot() const { return webRoot_; }
    const std::string& referer() const { return referer_; }
    const std::string& boxDownloadPage() const { return boxDownloadPage_; }

private:
    std::string apiRoot_;
    std::string webRoot_;
    std::string referer_;
    std::string boxDownloadPage_;
};
