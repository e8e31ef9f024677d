#pragma once
// Navigation events of a script-bridged web view. Every method is optional (OptionalMethods.h).

#include "platform/foundation/Error.h"
#include "platform/ui/OptionalMethods.h"

namespace platform {

class WebView;

class NavigationDelegate : public OptionalMethods {
public:
    virtual void didFinishNavigation(WebView&) { notImplemented(); }
    // The page could not be loaded: the failure came before it committed.
    virtual void didFailProvisionalNavigation(WebView&, const Error&) { notImplemented(); }
    // The page had committed and then failed.
    virtual void didFailNavigation(WebView&, const Error&) { notImplemented(); }
};

} // namespace platform
