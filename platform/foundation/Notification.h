#pragma once
// One posted notification, as its observers receive it (the sender argument of their action).

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Notification : public Object {
public:
    Notification(std::string name, std::shared_ptr<Object> sender, std::optional<Value> userInfo)
        : name_(std::move(name)), sender_(std::move(sender)), userInfo_(std::move(userInfo)) {}

    std::string_view className() const override { return "Notification"; }
    const std::string& name() const { return name_; }
    // The object that posted it, or null.
    Object* sender() const { return sender_.get(); }
    // The user-info value, or null when none was given.
    const Value* userInfo() const { return userInfo_ ? &*userInfo_ : nullptr; }

private:
    std::string name_;
    std::shared_ptr<Object> sender_;
    std::optional<Value> userInfo_;
};

} // namespace platform
