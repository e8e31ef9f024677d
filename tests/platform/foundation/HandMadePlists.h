#pragma once
// Binary property lists put together byte by byte, to hold what no writer of ours produces: the
// objects in order, one-byte references, two-byte offsets, object 0 the top.

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace handmade {

// The marker of an object of this kind (high half) and count: the count in the low half, or 0xF
// followed by an integer object when it does not fit.
inline std::string marker(unsigned kind, std::size_t count) {
    std::string out;
    if (count < 15) {
        out += static_cast<char>((kind << 4) | count);
    } else {
        out += static_cast<char>((kind << 4) | 0x0F);
        out += static_cast<char>(0x11); // a two-byte integer follows
        out += static_cast<char>(count >> 8);
        out += static_cast<char>(count & 0xFF);
    }
    return out;
}

inline std::string ascii(std::string_view bytes) {
    return marker(0x5, bytes.size()) + std::string(bytes);
}

inline std::string utf16(std::u16string_view units) {
    std::string out = marker(0x6, units.size());
    for (char16_t unit : units) {
        out += static_cast<char>(unit >> 8);
        out += static_cast<char>(unit & 0xFF);
    }
    return out;
}

// A dictionary of one key and one value, given as object numbers.
inline std::string dictionary(int key, int value) {
    return marker(0xD, 1) + static_cast<char>(key) + static_cast<char>(value);
}

inline platform::Bytes binaryPlist(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::vector<std::size_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const std::size_t table = out.size();
    for (std::size_t offset : offsets) {
        out += static_cast<char>(offset >> 8);
        out += static_cast<char>(offset & 0xFF);
    }
    std::string trailer(32, '\0');
    trailer[6] = 2; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = static_cast<char>(objects.size());
    trailer[30] = static_cast<char>(table >> 8);
    trailer[31] = static_cast<char>(table & 0xFF);
    out += trailer;
    return {out.begin(), out.end()};
}

// { key: value } with both as given objects.
inline platform::Bytes oneEntry(const std::string& key, const std::string& value) {
    return binaryPlist({dictionary(1, 2), key, value});
}

} // namespace handmade
