#pragma once
// The adapter's check tables: values tested in order, the first one that is not usable
// (AdapterText::isUsable) ends the operation with its message.

#include <optional>
#include <string>
#include <vector>

struct FieldCheck {
    std::string value;
    const char* message;
};

using CheckTable = std::vector<FieldCheck>;

// The message of the first row whose value is not usable; nothing when every value is.
std::optional<std::string> firstFailure(const CheckTable& table);
