#pragma once
// What the sub-account chooser tells its owner. Both methods are optional
// (platform/ui/OptionalMethods.h); the chooser calls each only when the delegate implements it.
// It closes itself (animated) in the same turn: before the sign-out call, and right after a
// pick call that the delegate implements (a pick that nobody hears leaves the chooser open).

#include "platform/ui/OptionalMethods.h"

#include <memory>

class DMNSubNameModel;

class DMNSubNameVCDelegate : public platform::OptionalMethods {
public:
    // The user picked this sub-account.
    virtual void didSelectedDMNSubNameVCTableViewWithResponse(const std::shared_ptr<DMNSubNameModel>& model) {
        (void)model;
        notImplemented();
    }
    // The user signed out on the chooser.
    virtual void DMNSubNameVCLoginOut() { notImplemented(); }
};
