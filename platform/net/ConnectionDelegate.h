#pragma once
// What a connection tells its delegate, always on the main thread, in this order: the response,
// each piece of data, then finished; or failed instead (at any point). Every method has an empty
// default, so a delegate overrides only what it needs.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/net/Response.h"

namespace platform::net {

class Connection;

class ConnectionDelegate {
public:
    virtual ~ConnectionDelegate() = default;
    virtual void connectionReceivedResponse(Connection& /*connection*/, const Response& /*response*/) {}
    virtual void connectionReceivedData(Connection& /*connection*/, const Bytes& /*piece*/) {}
    virtual void connectionFinished(Connection& /*connection*/) {}
    virtual void connectionFailed(Connection& /*connection*/, const Error& /*error*/) {}
};

} // namespace platform::net
