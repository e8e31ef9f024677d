/*
 * Row order decides which message is reported, because the scan stops at the first unusable value.
 */
#include "adapter/AdapterChecks.h"

#include "adapter/AdapterText.h"

std::optional<std::string> firstFailure(const CheckTable& table) {
    for (const auto& row : table)
        if (!AdapterText::isUsable(row.value))
            return std::string(row.message);
    return std::nullopt;
}
