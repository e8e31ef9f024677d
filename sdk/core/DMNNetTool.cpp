/*
 * Keeps the shared second transport and gives the base class its reply decoding.
 */
#include "sdk/core/DMNNetTool.h"

#include "platform/foundation/ProcessSingleton.h"
#include "sdk/core/DecodeGzipBase64.h"

namespace {
platform::ProcessSingleton<DMNNetTool> instance;
} // namespace

std::shared_ptr<DMNNetTool> DMNNetTool::sharedInstance() {
    return instance.get([] { return std::make_shared<DMNNetTool>(Token{}); });
}

void DMNNetTool::distroyInstance() {
    instance.drop();
}

std::optional<platform::Value> DMNNetTool::decode(const platform::Bytes& body) const {
    // Replies here skip the key table and Base64 steps that decodingJSON undoes.
    return DecodeGzipBase64::dmn_decodingJSON(body);
}
