#pragma once
// Wall-clock time since 1970. Tests may replace the source; ProcessScope::reset() restores the
// real clock.

#include <cstdint>
#include <functional>

namespace platform {

class SystemClock {
public:
    using Source = std::function<double()>; // seconds since 1970, with a fraction

    static double nowSeconds();
    static std::int64_t nowMilliseconds(); // rounded down
    // Replaces the source; an empty function restores the real clock. Thread-safe.
    static void setSource(Source source);
};

} // namespace platform
