#include "platform/foundation/BinaryPlistScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t headerSize = 8;   // "bplist00"
constexpr std::size_t trailerSize = 32; // 6 unused, offset size, reference size, 3 x 8 bytes

// A big-endian unsigned number of `width` bytes at `at`; nothing when it does not fit.
std::optional<std::uint64_t> readNumber(const Bytes& bytes, std::uint64_t at, std::uint64_t width) {
    if (width == 0 || width > 8 || at > bytes.size() || width > bytes.size() - at)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

struct Run {
    std::uint64_t start = 0; // first byte of the characters
    std::uint64_t count = 0; // characters
};

// Where the characters of the string object at `at` lie: the count in the marker's low half, or
// (0xF) in the integer object that follows it.
std::optional<Run> charactersOf(const Bytes& bytes, std::uint64_t at) {
    const unsigned info = bytes[at] & 0x0F;
    if (info != 0x0F)
        return Run{at + 1, info};
    if (at + 1 >= bytes.size() || (bytes[at + 1] & 0xF0) != 0x10)
        return std::nullopt;
    const std::uint64_t width = std::uint64_t{1} << (bytes[at + 1] & 0x0F);
    std::optional<std::uint64_t> count = readNumber(bytes, at + 2, width);
    if (!count)
        return std::nullopt;
    return Run{at + 2 + width, *count};
}

} // namespace

std::optional<std::string> BinaryPlistScan::problem(const Bytes& bytes) {
    if (bytes.size() < headerSize + trailerSize)
        return std::nullopt;
    const std::uint64_t trailer = bytes.size() - trailerSize;
    const std::uint64_t offsetSize = bytes[trailer + 6];
    const std::uint64_t objects = *readNumber(bytes, trailer + 8, 8);
    const std::uint64_t table = *readNumber(bytes, trailer + 24, 8);
    if (offsetSize == 0 || offsetSize > 8 || table > trailer || objects > (trailer - table) / offsetSize)
        return std::nullopt;

    // The characters of every string object, by kind: ASCII, and UTF-16 starting at an even or an
    // odd offset (so that merged runs keep their units on one grid). Overlapping runs are merged,
    // so a crafted table naming one long string many times costs no more than the string itself.
    const std::uint64_t end = table; // objects lie between the header and the offset table
    std::array<std::vector<std::pair<std::uint64_t, std::uint64_t>>, 3> runs; // [start, stop)
    for (std::uint64_t i = 0; i < objects; ++i) {
        const std::uint64_t at = *readNumber(bytes, table + i * offsetSize, offsetSize);
        // libplist follows an offset into the header too, so an object may start there.
        if (at >= end)
            continue;
        const unsigned kind = bytes[at] >> 4;
        if (kind != 0x5 && kind != 0x6)
            continue;
        std::optional<Run> run = charactersOf(bytes, at);
        const std::uint64_t unit = kind == 0x5 ? 1 : 2;
        if (!run || run->start > end || run->count > (end - run->start) / unit || run->count == 0)
            continue;
        const std::size_t grid = kind == 0x5 ? 0 : 1 + static_cast<std::size_t>(run->start % 2);
        runs[grid].emplace_back(run->start, run->start + run->count * unit);
    }

    for (std::size_t grid = 0; grid < runs.size(); ++grid) {
        auto& list = runs[grid];
        std::sort(list.begin(), list.end());
        const std::uint64_t unit = grid == 0 ? 1 : 2;
        std::uint64_t scanned = 0; // everything before this is checked
        for (const auto& [start, stop] : list) {
            // A later run starts on the same grid, so it resumes where the last one stopped.
            for (std::uint64_t from = std::max(start, scanned); from < stop; from += unit) {
                if (bytes[from] == 0 && (unit == 1 || bytes[from + 1] == 0))
                    return "a string holds U+0000";
            }
            scanned = std::max(scanned, stop);
        }
    }
    return std::nullopt;
}

} // namespace platform
