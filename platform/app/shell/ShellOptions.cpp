/*
 * Splits the command line in one pass: recognized flags fill the options, and everything else is
 * collected in order into a second list. That list replaces the caller's arguments only after the
 * whole pass succeeds, so a malformed flag leaves them untouched.
 */
#include "platform/app/shell/ShellOptions.h"

#include <charconv>

namespace platform {

namespace {

// Accepts a whole decimal integer within the limits, both ends included. The end check refuses
// trailing text, so "375.5" and "375pt" fail, as does an empty string.
std::optional<double> side(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < ShellOptions::kMinSide || value > ShellOptions::kMaxSide)
        return std::nullopt;
    return value;
}

std::optional<ShellOptions> fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
    return std::nullopt;
}

} // namespace

std::optional<ShellOptions> ShellOptions::parse(std::vector<std::string>& arguments, std::string* error) {
    ShellOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Index 0 is the program name and is kept even if it looks like a flag. When a flag is
        // repeated, the last value wins.
        if (i > 0 && a.rfind("--screen=", 0) == 0) {
            const std::string_view value = std::string_view(a).substr(9);
            // For "--screen=375x667" the value is "375x667", the x is at 3, and the sides are 375
            // and 667. A second x stays in the height part and makes it fail.
            const auto x = value.find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : side(value.substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : side(value.substr(x + 1));
            if (!w || !h)
                return fail(error, "--screen wants WIDTHxHEIGHT in points, each 100 to 4096: " + a);
            options.portraitSize = {*w, *h};
        } else if (i > 0 && a == "--landscape") {
            options.landscape = true;
        } else if (i > 0 && a.rfind("--snapshot-dir=", 0) == 0) {
            options.snapshotFolder = a.substr(15);
            if (options.snapshotFolder.empty())
                return fail(error, "--snapshot-dir wants a folder");
        } else {
            rest.push_back(a);
        }
    }
    arguments = std::move(rest);
    return options;
}

} // namespace platform
