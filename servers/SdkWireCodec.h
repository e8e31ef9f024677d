#pragma once
// The SDK server's side of the body coding: it reads what the SDK's coder writes (Base64 in
// lines, so line breaks are allowed here) and writes what the SDK's decoders read (coded replies
// without line breaks, or plain gzip JSON). An implementation of its own, sharing with the SDK
// only the key table and the zlib steps, so that each side checks the other.

#include "platform/foundation/Value.h"

#include <optional>
#include <string_view>

namespace servers {

class SdkWireCodec {
public:
    // The dictionary of a coded request body; nothing when any step fails.
    static std::optional<platform::Dictionary> decodeRequest(const platform::Bytes& body);
    // A coded reply body for the main transport.
    static platform::Bytes encodeReply(const platform::Value& reply);
    // A gzip-compressed JSON reply body for the second transport.
    static platform::Bytes encodeGzipJson(const platform::Value& reply);
    // Fields of an application/x-www-form-urlencoded body, each as text.
    static platform::Dictionary decodeForm(std::string_view body);
};

} // namespace servers
