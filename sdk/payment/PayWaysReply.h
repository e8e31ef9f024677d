#pragma once
// The reply of "Paysec/getPayWayios": the pay ways offered to the signed-in account (each list
// element's "z" is a way code: "1" coins, "4" vouchers, "5" to "8" the wallet-app and WeChat-page
// channels), the coin balance "ttb", the voucher balance "djq" in yuan, and the discount factor.
// Values are compared as text, so a number in "code" or "z" counts by its decimal text. Shared by
// the payment centre and the user-centre menu's balance refresh.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PayWaysReply {
public:
    explicit PayWaysReply(platform::Value reply) : reply_(std::move(reply)) {}

    const platform::Value& value() const { return reply_; }

    // Whether the text of "code" is "1" (then the lists are valid).
    bool isAccepted() const;
    // The player's message when not accepted; nothing when "msg" is missing or not text.
    std::optional<std::string> msg() const;
    // The "data" list, or nullptr when "data" is not a list.
    const platform::Array* data() const;
    // The integer value of the first list element's "z" (0 for an empty list, an element that is
    // not an object or one without a number there).
    std::int64_t firstWayCode() const;
    // The text of every usable "z" of the list's objects, in order (other elements are skipped).
    std::vector<std::string> wayCodes() const;
    // "ttb" and "djq" as "%@" shows them ("(null)" when missing).
    std::string ttbText() const;
    std::string djqText() const;
    // "ttb" as received (nothing when missing).
    std::optional<platform::Value> ttb() const;
    // The float value of "discount"; 1.0 when that is 0, missing or not a number.
    float discount() const;

private:
    const platform::Value* member(std::string_view key) const;

    platform::Value reply_;
};
