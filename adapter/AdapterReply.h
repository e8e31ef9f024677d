#pragma once
// The aggregation server's reply {code, msg, data}, read by the adapter's text rule
// (AdapterText): code and msg as text forms, data as the member it is. A reply that could not be
// decoded reads as an object without members, so every field reads "(null)". Building one never
// fails.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

class AdapterReply {
public:
    static constexpr const char* kAcceptedCode = "200";

    // The transport's decoded reply, or nothing.
    static AdapterReply responseWithReply(std::optional<platform::Value> reply);

    // The reply as decoded (nothing when the body was not JSON), as the delegate is handed it.
    const std::optional<platform::Value>& object() const { return reply_; }

    std::string code() const;
    std::string msg() const;
    // The data member as it is (nullptr when missing).
    const platform::Value* data() const;
    // The text form of one member of data.
    std::string dataText(std::string_view key) const;

    // Accepted when the text form of code is "200".
    bool isAccepted() const { return code() == kAcceptedCode; }

private:
    std::optional<platform::Value> reply_;
};
