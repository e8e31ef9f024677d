#pragma once
// An error as a value: a domain (text), a code (integer) and a user-info dictionary. Errors travel
// through callbacks; nothing here throws.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Error {
public:
    // The user-info key whose text, when present, is the error's description.
    static constexpr std::string_view descriptionKey = "description";

    Error() = default;
    Error(std::string domain, std::int64_t code, platform::Dictionary userInfo = {});
    // Shorthand for an error whose user info holds only its description.
    static Error withDescription(std::string domain, std::int64_t code, std::string description);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const platform::Dictionary& userInfo() const { return userInfo_; }

    // The user info's description text when it has one, else
    // "The operation could not be completed. (<domain> error <code>.)".
    std::string description() const;

    bool operator==(const Error&) const = default;

private:
    std::string domain_;
    std::int64_t code_ = 0;
    platform::Dictionary userInfo_;
};

// Errors of loading a URL (the network layer maps transport failures onto these codes).
namespace urlLoading {
inline constexpr std::string_view domain = "platform.urlLoading";

inline constexpr std::int64_t cancelled = -999;
inline constexpr std::int64_t timedOut = -1001;
inline constexpr std::int64_t unsupportedUrl = -1002;
inline constexpr std::int64_t cannotFindHost = -1003;
inline constexpr std::int64_t cannotConnectToHost = -1004;
inline constexpr std::int64_t connectionLost = -1005;
inline constexpr std::int64_t notConnectedToInternet = -1009;
inline constexpr std::int64_t badServerResponse = -1011;
inline constexpr std::int64_t cannotDecodeContent = -1016;

// An error in this domain with the given code and description.
Error makeError(std::int64_t code, std::string description);
} // namespace urlLoading

} // namespace platform
