#pragma once
// The 64-entry key table of the SDK body coding, the one definition that both the SDK and the
// stand-in SDK server use. Position p gives the key unit k(p), the code of its character. The
// table is part of the wire protocol: any other table makes every request and reply unreadable
// to the peer, so it changes only together with the server.

#include <cstddef>
#include <string_view>

namespace BodyKeyTable {

inline constexpr std::string_view characters =
    "^*w.I&U/W[CV+@7htDeG({5g]ni9L|ZPb8#YT>,Fa1;4_3Hykplcmxz}Kvd0j=qf";
inline constexpr std::size_t size = 64;
static_assert(characters.size() == size);

// k(position mod 64).
constexpr int unitAt(std::size_t position) {
    return static_cast<unsigned char>(characters[position % size]);
}

constexpr bool isWellFormed() {
    for (std::size_t i = 0; i < size; ++i) {
        char c = characters[i];
        if (c <= ' ' || c > '~')
            return false;
        for (std::size_t j = i + 1; j < size; ++j) {
            if (characters[j] == c)
                return false;
        }
    }
    return true;
}
static_assert(isWellFormed(), "the key table holds 64 different printable characters, no space");

} // namespace BodyKeyTable
