/*
 * Keeps script message handlers by name and mirrors those names into each live engine attached.
 * Adding or removing a name changes the map first and then tells the engines; an engine attached
 * later is given the names already present, so handlers and engines may arrive in either order.
 * Engines learn names only: a page's message comes back through deliver(), which looks up the
 * handler at that moment.
 */
#include "platform/web/UserContentController.h"

#include "platform/foundation/Log.h"

namespace platform {

void UserContentController::addScriptMessageHandler(const std::shared_ptr<ScriptMessageHandler>& handler,
                                                    const std::string& name) {
    if (!handler || name.empty())
        return;
    if (handlers_.count(name) != 0) {
        log::write("web: a script message handler named " + name + " exists already");
        return;
    }
    handlers_[name] = handler;
    for (auto& weak : engines_) {
        if (auto engine = weak.lock())
            engine->addScriptMessageHandler(name);
    }
}

void UserContentController::removeScriptMessageHandler(const std::string& name) {
    if (handlers_.erase(name) == 0)
        return;
    for (auto& weak : engines_) {
        if (auto engine = weak.lock())
            engine->removeScriptMessageHandler(name);
    }
}

std::shared_ptr<ScriptMessageHandler> UserContentController::handler(const std::string& name) const {
    auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : found->second;
}

std::vector<std::string> UserContentController::handlerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, h] : handlers_)
        names.push_back(name);
    return names;
}

void UserContentController::attach(const std::shared_ptr<WebEngine>& engine) {
    if (!engine)
        return;
    // Dead engines are swept only here; the loops above merely skip them when lock() gives null.
    std::erase_if(engines_, [](const std::weak_ptr<WebEngine>& w) { return w.expired(); });
    engines_.push_back(engine);
    for (const auto& [name, h] : handlers_)
        engine->addScriptMessageHandler(name);
}

void UserContentController::deliver(const ScriptMessage& message) {
    auto h = handler(message.name); // held for the call: the handler may remove itself
    // The handler receives *this by reference, so the controller must outlast the call even if the
    // handler drops its last other owner.
    auto keep = weak_from_this().lock();
    if (h)
        h->didReceiveScriptMessage(*this, message);
}

} // namespace platform
