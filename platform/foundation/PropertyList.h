#pragma once
// Property lists (XML and binary) through libplist, read to and written from Value.
// Mapping: dictionary <-> Dictionary, array <-> Array, string <-> Text, integer <-> Integer,
// real <-> Real, boolean <-> Boolean, data <-> Data; a date reads as Real seconds since 1970 and a
// UID as Integer. Null has no property-list form: writing a value that holds a null fails.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

namespace platform {

class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Missing or unreadable gives nothing; *error (when given) says why.
    static std::optional<Value> readFile(const std::string& path, std::string* error = nullptr);
    // Either format, told apart by its header.
    static std::optional<Value> parse(const Bytes& bytes, std::string* error = nullptr);

    static std::optional<Bytes> serialize(const Value& value, Format format, std::string* error = nullptr);
    // Serialises and writes atomically (AtomicFile) with mode 0644.
    static bool writeFile(const std::string& path, const Value& value, Format format,
                          std::string* error = nullptr);
};

} // namespace platform
