// Fuzzes the second transport's reply decoder (gzip-compressed JSON).

#include "FuzzInput.h"
#include "sdk/core/DecodeGzipBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reply = DecodeGzipBase64::dmn_decodingJSON(fuzzinput::replyBody(data, size));
    if (reply && !reply->isObject() && !reply->isArray())
        __builtin_trap();
    return 0;
}
