#pragma once
// What the sign-in panel tells its host. Both methods are required of a host; the panel still
// calls each only when the delegate implements it (platform/ui/OptionalMethods.h).

#include "platform/ui/OptionalMethods.h"

#include <optional>
#include <string>

class PVLoginViewDelegate : public platform::OptionalMethods {
public:
    using Text = std::optional<std::string>;

    // An accepted sign-in, with the chosen sub-account's login time, user name and sign.
    virtual void pvLoginViewLoginSuccessLogintime(const Text& logintime, const Text& userName,
                                                  const Text& sign) {
        (void)logintime;
        (void)userName;
        (void)sign;
        notImplemented();
    }
    // A refused sign-in (the server's code, or "501" when it cannot be reached) or a failed
    // sign-up ("-8").
    virtual void pvLoginViewLoginFaildeMessage(const Text& message, const Text& Code) {
        (void)message;
        (void)Code;
        notImplemented();
    }
};
