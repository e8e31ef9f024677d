#pragma once
// A null-cleaning copy of a dictionary.

#include "platform/foundation/Value.h"

namespace TBJHDealNull {

// The same keys, with every null value and every text "(null)" replaced by the empty text; other
// values (nested objects and lists included) are kept as they are. Only the top level is cleaned.
platform::Dictionary deleteNull(const platform::Dictionary& dictionary);

} // namespace TBJHDealNull
