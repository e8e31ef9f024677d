#pragma once
// Inflates a gzip or zlib stream (the header is detected) without ever holding more than a given
// number of inflated bytes, so a small body cannot become a large one in memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace servers {

enum class InflateOutcome { Inflated, Corrupt, TooLarge };

struct InflateResult {
    InflateOutcome outcome = InflateOutcome::Corrupt;
    std::string bytes; // the inflated bytes when Inflated
};

InflateResult inflateBounded(std::string_view compressed, std::size_t maxBytes);

} // namespace servers
