#pragma once
// The legacy page view's delegate. Every method is optional (OptionalMethods.h); a delegate that
// does not implement should-start lets every load go on.

#include "platform/foundation/Error.h"
#include "platform/ui/OptionalMethods.h"
#include "platform/web/WebRequest.h"

namespace platform {

class PageView;

class PageViewDelegate : public OptionalMethods {
public:
    // Asked before every load: the view's own loads, links, and going back.
    virtual bool shouldStartLoad(PageView&, const WebRequest&, NavigationType) {
        notImplemented();
        return true;
    }
    virtual void didStartLoad(PageView&) { notImplemented(); }
    virtual void didFinishLoad(PageView&) { notImplemented(); }
    // Any failure, before or after the page committed.
    virtual void didFailLoad(PageView&, const Error&) { notImplemented(); }
};

} // namespace platform
