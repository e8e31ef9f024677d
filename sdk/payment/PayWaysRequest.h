#pragma once
// The pay-way request "Paysec/getPayWayios" as the payment centre and the user-centre menu send
// it: a coded POST through NetWorkManager with five fields, all always present ("" for a missing
// value): "zz" the signed-in user name, "z" the app id, "b" the game id, "bb" the channel id and
// "os" "ios". Exactly one callback runs, on the main thread: the reply (nothing when it cannot
// be decoded) or the transport's error. The request keeps nothing.

#include "platform/foundation/Error.h"
#include "sdk/payment/PayWaysReply.h"

#include <functional>
#include <optional>

namespace PayWaysRequest {

inline constexpr const char* path = "Paysec/getPayWayios";

using Completion = std::function<void(const std::optional<PayWaysReply>& reply)>;
using Failure = std::function<void(const platform::Error& error)>;

void send(Completion completion, Failure failure);

} // namespace PayWaysRequest
