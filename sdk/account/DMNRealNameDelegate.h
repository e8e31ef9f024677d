#pragma once
// What the real-name panel tells its owner: the check was accepted (1.0 s after the server's
// message) or the user refused. The one method is optional (platform/ui/OptionalMethods.h): a
// delegate that does not override it is never called, and the panel then stays as it is.
//
// The method carries the panel's class name, so inside a class that implements it the class is
// named with an elaborated specifier (`class DMNRealNameView&`).

#include "platform/ui/OptionalMethods.h"

#include <memory>

class DMNRealNameView;
class LoginResult;

class DMNRealNameDelegate : public platform::OptionalMethods {
public:
    // The panel, and the sign-in reply it was given, unchanged.
    virtual void DMNRealNameView(class DMNRealNameView& realNameView,
                                 const std::shared_ptr<LoginResult>& Response) {
        (void)realNameView;
        (void)Response;
        notImplemented();
    }
};
