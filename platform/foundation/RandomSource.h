#pragma once
// Uniform random integers. Tests may replace the source with a fixed one (or seed the built-in
// generator); ProcessScope::reset() restores a freshly seeded generator.

#include <cstdint>
#include <functional>

namespace platform {

class RandomSource {
public:
    // Gets the inclusive bounds and answers a number within them.
    using Source = std::function<std::int64_t(std::int64_t low, std::int64_t high)>;

    // A uniform integer in [low, high]; bounds given the wrong way round are swapped. Thread-safe.
    static std::int64_t uniform(std::int64_t low, std::int64_t high);
    // Replaces the source; an empty function restores the built-in generator. A source's answer
    // outside the bounds is clamped into them.
    static void setSource(Source source);
    // Reseeds the built-in generator, for reproducible sequences.
    static void seed(std::uint64_t seed);
};

} // namespace platform
