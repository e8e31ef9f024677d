// Fuzzes the main transport's reply decoder: it must never crash, hang, leak or allocate
// without bound, whatever the reply.

#include "FuzzInput.h"
#include "sdk/core/DecodeGzipBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reply = DecodeGzipBase64::decodingJSON(fuzzinput::replyBody(data, size));
    if (reply && !reply->isObject() && !reply->isArray())
        __builtin_trap(); // only an object or a list may come out
    return 0;
}
