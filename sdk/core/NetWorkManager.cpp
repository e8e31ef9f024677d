/*
 * Keeps the shared transport, rewrites request URLs for the host application and picks the reply
 * decoding; SdkTransport runs the requests and calls decode() on the finished body.
 */
#include "sdk/core/NetWorkManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ProcessSingleton.h"
#include "sdk/core/DecodeGzipBase64.h"

namespace {
platform::ProcessSingleton<NetWorkManager> instance;
} // namespace

std::shared_ptr<NetWorkManager> NetWorkManager::sharedInstance() {
    return instance.get([] { return std::make_shared<NetWorkManager>(Token{}); });
}

void NetWorkManager::distroyInstance() {
    instance.drop();
}

// With the identifier "com.ab.c", "x/qzsdk/y" becomes "x/comabc/y"; with no bundle or no
// identifier the pattern is simply cut out.
std::string NetWorkManager::relaceurlString(const std::string& urlString) const {
    std::string identifier;
    if (auto bundle = platform::Bundle::main()) {
        for (char c : bundle->identifier().value_or(""))
            if (c != '.')
                identifier += c;
    }
    std::string out;
    const std::string pattern = "qzsdk";
    std::size_t from = 0;
    // The search runs over the input only and resumes behind each match, so an identifier that
    // itself contains the pattern is not replaced again.
    for (std::size_t at; (at = urlString.find(pattern, from)) != std::string::npos;
         from = at + pattern.size())
        out += urlString.substr(from, at - from) + identifier;
    out += urlString.substr(from);
    return out;
}

std::optional<platform::Value> NetWorkManager::decode(const platform::Bytes& body) const {
    return DecodeGzipBase64::decodingJSON(body);
}
