#pragma once
// A look at the structure of a binary property list before libplist reads it, for what the library
// cannot take: a string (ASCII or UTF-16) holding U+0000. libplist 2.2 stops the process with an
// assertion when such a string is a dictionary key, and keeps it (or cuts it short) as a value,
// which no property list we write can then hold. Nothing else is judged here: whatever this scan
// cannot follow (a short file, offsets out of range) is left to libplist, which refuses it.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

namespace platform {

class BinaryPlistScan {
public:
    // What makes the file unreadable, or nothing when libplist may have it. Never reads outside
    // the bytes; takes time proportional to the size of the file.
    static std::optional<std::string> problem(const Bytes& bytes);
};

} // namespace platform
