#pragma once
// What every account and payment request shares: the URL of a path after the API root, the
// field values taken from the shared store, the reply status test and the toast after a failure.

#include "platform/foundation/Value.h"
#include "sdk/core/SdkTransport.h"

#include <optional>
#include <string>
#include <string_view>

namespace SdkRequest {

// A possibly missing text as a field value (missing stays missing, so the field setter sends "").
std::optional<platform::Value> field(const std::optional<std::string>& text);

// The API root of the current settings followed directly by the path.
std::string urlForPath(std::string_view path);

// Posts coded fields to the path through the main SDK transport.
void post(std::string_view path, const platform::Dictionary& fields, SdkTransport::Success onReply,
          SdkTransport::Failure onFailure);

// The device's advertising identifier in its UUID text form.
std::string advertisingIdentifier();

// Whether the reply is an object whose member `key` is the text "1" (a number is not).
bool statusIsOne(const std::optional<platform::Value>& reply, std::string_view key);

// The reply object, or nullptr when there is none; for the reply text rule.
const platform::Value* object(const std::optional<platform::Value>& reply);

// The SDK toast; shown on the frontmost full-screen window.
void toast(const std::string& message);

} // namespace SdkRequest
