/*
 * Splits packed integers into colour channels between 0 and 1, with eight or four bits per
 * channel.
 */
#include "sdk/ui/UIColor+RQExtention.h"

namespace RQExtention {

namespace {

// The components are computed in single precision, as the colours always were.
double component(std::uint32_t value, unsigned shift, std::uint32_t mask, float divisor) {
    // Shifts the channel down, masks it and scales it: green of 0x336699 is 0x66, and 102 / 255
    // gives 0.4.
    return static_cast<double>(static_cast<float>((value >> shift) & mask) / divisor);
}

} // namespace

platform::Color fromHexValue(std::uint32_t hexValue) {
    const std::uint32_t top = (hexValue >> 24) & 0xFFU;
    // 0x80FF0000 gives red at about 0.5 alpha, 0x00FF0000 opaque red.
    const double alpha = top == 0 ? 1.0 : top / 255.0;
    return fromHexValueAlpha(hexValue, alpha);
}

platform::Color fromHexValueAlpha(std::uint32_t hexValue, double alpha) {
    return platform::Color::rgba(component(hexValue, 16, 0xFF, 255.0F), component(hexValue, 8, 0xFF, 255.0F),
                                 component(hexValue, 0, 0xFF, 255.0F), alpha);
}

platform::Color fromShortHexValue(std::uint32_t hexValue) {
    return fromShortHexValueAlpha(hexValue, 1.0);
}

platform::Color fromShortHexValueAlpha(std::uint32_t hexValue, double alpha) {
    // 0xF80 gives 15/15, 8/15 and 0/15, so red 1, green about 0.53 and blue 0.
    return platform::Color::rgba(component(hexValue, 8, 0xF, 15.0F), component(hexValue, 4, 0xF, 15.0F),
                                 component(hexValue, 0, 0xF, 15.0F), alpha);
}

} // namespace RQExtention
