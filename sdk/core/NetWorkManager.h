#pragma once
// The main SDK transport: coded request body, coded reply (DecodeGzipBase64::decodingJSON).
// One process-wide instance, made on first use; a new process (ProcessScope::reset()) drops it.

#include "sdk/core/SdkTransport.h"

#include <memory>
#include <string>
#include <string_view>

class NetWorkManager : public SdkTransport {
public:
    static std::shared_ptr<NetWorkManager> sharedInstance();
    // Drops the shared instance; requests in flight still reach their callbacks.
    static void distroyInstance();

    std::string_view className() const override { return "NetWorkManager"; }

    // The URL text with every "qzsdk" replaced by the bundle identifier without its dots.
    std::string relaceurlString(const std::string& urlString) const;

    struct Token {};
    explicit NetWorkManager(Token) {}

protected:
    std::optional<platform::Value> decode(const platform::Bytes& body) const override;
};
