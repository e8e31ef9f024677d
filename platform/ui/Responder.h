#pragma once
// A responder: an object in the chain that touches travel along. The default handlers pass a
// touch to the next responder; an override that does not call the base stops it there.

#include "platform/foundation/Object.h"

#include <memory>
#include <vector>

namespace platform {

class Touch;
class Event;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

class Responder : public Object {
public:
    std::string_view className() const override { return "Responder"; }

    // View -> its controller (when it is a controller's root view) or its superview; window ->
    // application.
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event* event);
    virtual void touchesMoved(const TouchSet& touches, const Event* event);
    virtual void touchesEnded(const TouchSet& touches, const Event* event);
    virtual void touchesCancelled(const TouchSet& touches, const Event* event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }
};

} // namespace platform
