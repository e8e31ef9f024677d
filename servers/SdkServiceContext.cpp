/*
 * Gives the services their clock and log, with the system clock and standard error as fallbacks,
 * and converts request fields and amounts. Amounts are 64-bit counts of hundredths, so adding them
 * brings in no rounding. A field amount is first turned into text, so numbers and decimal texts go
 * through the same parser.
 */
#include "servers/SdkServiceContext.h"

#include "platform/foundation/Value.h"

#include <cstdio>
#include <ctime>

namespace servers {

std::int64_t SdkServiceContext::now() const {
    return options.clock ? options.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void SdkServiceContext::log(const std::string& line) const {
    if (options.log)
        options.log(line);
    else
        std::fprintf(stderr, "sdk_server: %s\n", line.c_str());
}

namespace fields {

std::string text(const SdkServerRequest& request, std::string_view key) {
    if (!request.fields)
        return {};
    auto it = request.fields->find(std::string(key));
    if (it == request.fields->end() ||
        !(it->second.isText() || it->second.isInteger() || it->second.isReal()))
        return {};
    return platform::textForm(it->second);
}

// An absent field and a malformed amount both give nothing, so callers cannot tell them apart
// here.
std::optional<std::int64_t> amount(const SdkServerRequest& request, std::string_view key) {
    const std::string value = text(request, key);
    if (value.empty())
        return std::nullopt;
    return amounts::parse(value);
}

bool readable(const SdkServerRequest& request) {
    return request.fields.has_value();
}

} // namespace fields

namespace amounts {

std::optional<std::int64_t> parse(std::string_view text) {
    constexpr std::int64_t limit = 1'000'000'000'000;
    std::int64_t whole = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        // Checked after every digit, so a long run of digits is refused before it can overflow,
        // and the later multiplication by 100 also fits.
        if (whole > limit)
            return std::nullopt;
    }
    // At least one digit must come before the point, so ".5" is refused; "6." is refused below.
    if (i == 0)
        return std::nullopt;
    std::int64_t fraction = 0;
    if (i < text.size()) {
        if (text[i] != '.')
            return std::nullopt;
        const std::string_view decimals = text.substr(i + 1);
        if (decimals.empty() || decimals.size() > 2)
            return std::nullopt;
        for (char c : decimals) {
            if (c < '0' || c > '9')
                return std::nullopt;
            fraction = fraction * 10 + (c - '0');
        }
        // A single decimal stands for tenths: "4.8" gives 80 and so 480, while "4.08" gives 8 and
        // so 408.
        if (decimals.size() == 1)
            fraction *= 10;
    }
    return whole * 100 + fraction;
}

std::string format(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Adding one before negating avoids overflow for the lowest 64-bit value. For -480 this is 479
    // + 1 = 480.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(hundredths + 1)) + 1 : static_cast<std::uint64_t>(hundredths);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
    // Whole amounts get no decimals, others get exactly two: 405 becomes "4.05".
    if (magnitude % 100 != 0) {
        const auto cents = magnitude % 100;
        text += (cents < 10 ? ".0" : ".") + std::to_string(cents);
    }
    return text;
}

} // namespace amounts

} // namespace servers
