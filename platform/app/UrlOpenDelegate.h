#pragma once
// The two older forms in which an application delegate may be handed an incoming URL, beside the
// options form of ApplicationDelegate::openURL. A delegate adopts this as well when it answers
// them. Optional methods (OptionalMethods.h).

#include "platform/ui/OptionalMethods.h"

#include <string>

namespace platform {

class Application;

class UrlOpenDelegate : public OptionalMethods {
public:
    virtual bool handleOpenURL(Application&, const std::string& /*url*/) {
        notImplemented();
        return false;
    }
    virtual bool openURLFromSource(Application&, const std::string& /*url*/,
                                   const std::string& /*sourceApplication*/,
                                   const std::string& /*annotation*/) {
        notImplemented();
        return false;
    }
};

} // namespace platform
