#pragma once
// The floating user-centre button ("DMNHelperBtn") lives in the user-centre module, above the
// sign-in host that creates it. The host makes it through the class registry by that name (the
// factory's FromCode mode is the button's `loadHelperBtn`) and hands it the sign-out action
// through this interface, which the button, and any stand-in a test registers under the name,
// implements.

#include <functional>

class LoginOutCarrier {
public:
    static constexpr const char* kHelperButtonClassName = "DMNHelperBtn";

    virtual ~LoginOutCarrier() = default;

    // The button's copied sign-out action; empty until the host sets it.
    virtual const std::function<void()>& loginOutBlock() const = 0;
    virtual void setLoginOutBlock(std::function<void()> block) = 0;
};
