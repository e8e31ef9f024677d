#pragma once
// Object model: shared ownership, run-time class names, and the one target-plus-method form
// ("action") that controls, gesture recognisers, targeted delayed calls and observers use.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The run-time class name; the system's classes answer their own names ("DMNHelperBtn").
    virtual std::string_view className() const { return "Object"; }

    template <class T> bool isKindOf() const { return dynamic_cast<const T*>(this) != nullptr; }
};

// A target and a method named by its selector text ("popAction", "doSomething:"). The target is
// held weakly; whoever must keep it alive (a pending delayed call) holds it separately. The method
// is called through a member pointer, so an override in a subclass runs.
struct Action {
    std::weak_ptr<Object> target;
    const Object* targetKey = nullptr; // identity of the target, for de-duplication and cancelling
    std::string selector;
    std::function<void(Object& target, Object* sender)> invoke;

    bool sameAs(const Action& other) const {
        return targetKey == other.targetKey && selector == other.selector;
    }
    // Calls the method when the target is still alive; returns whether it ran.
    bool operator()(Object* sender = nullptr) const {
        auto t = target.lock();
        if (!t || !invoke)
            return false;
        invoke(*t, sender);
        return true;
    }
};

template <class T>
Action makeAction(const std::shared_ptr<T>& target, std::string selector, void (T::*method)()) {
    return Action{target, target.get(), std::move(selector),
                  [method](Object& t, Object*) { (static_cast<T&>(t).*method)(); }};
}

// The sender is passed as the type the method takes; a sender of another type arrives as nullptr.
template <class T, class S>
Action makeAction(const std::shared_ptr<T>& target, std::string selector, void (T::*method)(S*)) {
    return Action{target, target.get(), std::move(selector), [method](Object& t, Object* sender) {
                      (static_cast<T&>(t).*method)(dynamic_cast<S*>(sender));
                  }};
}

} // namespace platform
