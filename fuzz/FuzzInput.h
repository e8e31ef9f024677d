#pragma once
// The fuzzers' reading of an input. The first byte chooses what the rest is:
//   even: the reply body exactly as it came from the network (reaches the inflate step);
//   odd:  the text inside the gzip stream, compressed here first, so that the later steps
//         (numbers, key table, Base64, UTF-8, JSON) see far more than valid gzip by chance.

#include "sdk/core/GzipCodec.h"

#include "platform/foundation/Log.h"

#include <cstddef>
#include <cstdint>

namespace fuzzinput {

inline platform::Bytes replyBody(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::log::setSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return {};
    platform::Bytes rest(data + 1, data + size);
    if ((data[0] & 1) == 0)
        return rest;
    return GzipCodec::compress(rest).value_or(platform::Bytes{});
}

} // namespace fuzzinput
