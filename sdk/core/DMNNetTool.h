#pragma once
// The second SDK transport, used by the sub-account requests: coded request body, reply
// gzip-compressed JSON (DecodeGzipBase64::dmn_decodingJSON). One process-wide instance, made on
// first use; a new process (ProcessScope::reset()) drops it.

#include "sdk/core/SdkTransport.h"

#include <memory>
#include <string_view>

class DMNNetTool : public SdkTransport {
public:
    static std::shared_ptr<DMNNetTool> sharedInstance();
    // Drops the shared instance; requests in flight still reach their callbacks.
    static void distroyInstance();

    std::string_view className() const override { return "DMNNetTool"; }

    struct Token {};
    explicit DMNNetTool(Token) {}

protected:
    std::optional<platform::Value> decode(const platform::Bytes& body) const override;
};
