#pragma once
// Receives the messages the page posts to one named handler.

#include "platform/web/WebEngine.h"

namespace platform {

class UserContentController;

class ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceiveScriptMessage(UserContentController& controller, const ScriptMessage& message) = 0;
};

} // namespace platform
