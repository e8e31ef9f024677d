#pragma once
// The named script message handlers of a web view's configuration. The controller OWNS its
// handlers: a handler that itself holds the web view (a screen that is its page's handler) forms a
// cycle that lasts until the handler is removed; the screens that do this live as long as needed.

#include "platform/foundation/Object.h"
#include "platform/web/ScriptMessageHandler.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class UserContentController : public Object {
public:
    std::string_view className() const override { return "UserContentController"; }

    // Registers `handler` under `name` (window.webkit.messageHandlers.<name>); a second handler
    // under a name already taken is refused (logged), as the engines refuse it.
    void addScriptMessageHandler(const std::shared_ptr<ScriptMessageHandler>& handler,
                                 const std::string& name);
    void removeScriptMessageHandler(const std::string& name);
    std::shared_ptr<ScriptMessageHandler> handler(const std::string& name) const;
    std::vector<std::string> handlerNames() const;

    // ---- for web views ----
    void attach(const std::shared_ptr<WebEngine>& engine);
    // Hands a message from the page to its handler; one without a handler is dropped.
    void deliver(const ScriptMessage& message);

private:
    std::map<std::string, std::shared_ptr<ScriptMessageHandler>> handlers_;
    std::vector<std::weak_ptr<WebEngine>> engines_;
};

} // namespace platform
