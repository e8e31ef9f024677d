#pragma once
// Colours from hexadecimal integers.

#include "platform/gfx/Color.h"

#include <cstdint>

namespace RQExtention {

// 0xAARRGGBB; a top byte of 0 means opaque, so a fully transparent colour cannot be made here.
platform::Color fromHexValue(std::uint32_t hexValue);
// 0xRRGGBB with the given alpha; higher bits are ignored.
platform::Color fromHexValueAlpha(std::uint32_t hexValue, double alpha);
// 0xRGB, opaque.
platform::Color fromShortHexValue(std::uint32_t hexValue);
// 0xRGB with the given alpha; each digit is divided by 15.
platform::Color fromShortHexValueAlpha(std::uint32_t hexValue, double alpha);

} // namespace RQExtention
