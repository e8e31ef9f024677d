#pragma once
// The five requests to the aggregation server, posted through TBJHNetworkManager to the address
// of the settings (AggregationServer). Each ends in at most one call, on the MAIN queue: the
// reply (AdapterReply, also when it could not be decoded) or the transport's error text, which
// the transport has already shown as an error toast. The adapter changes its state only in these
// calls, so all of it is read and written on the main thread.
//
// The role and order requests draw a new random text each and carry their sign over it.
// Logged: the /login/index and /login/enter requests and every reply, with tokens and signs
// masked (log::maskSecret). Nothing else.

#include "adapter/AdapterReply.h"
#include "adapter/InitRequest.h"
#include "adapter/LoginEnterRequest.h"
#include "adapter/LoginIndexRequest.h"
#include "adapter/OrderIndexRequest.h"
#include "adapter/RoleIndexRequest.h"

#include <functional>
#include <string>

namespace AggregationAPI {

using ReplyHandler = std::function<void(const AdapterReply& reply)>;
using FailureHandler = std::function<void(const std::string& errorText)>;

// A missing handler is skipped.
void init(const InitRequest& request, ReplyHandler onReply, FailureHandler onFailure = {});
void loginIndex(const LoginIndexRequest& request, ReplyHandler onReply, FailureHandler onFailure = {});
void loginEnter(const LoginEnterRequest& request, ReplyHandler onReply, FailureHandler onFailure = {});
void roleIndex(const RoleIndexRequest& request, ReplyHandler onReply, FailureHandler onFailure = {});
void orderIndex(const OrderIndexRequest& request, ReplyHandler onReply, FailureHandler onFailure = {});

// A copy for the log: every "token" and "sign" member, at any depth, masked.
platform::Value maskedForLog(const platform::Value& value);

} // namespace AggregationAPI
