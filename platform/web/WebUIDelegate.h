#pragma once
// The page's panels (alert, confirm, prompt). Every method is optional (OptionalMethods.h). An
// implementation must call the completion exactly once; a second call is ignored and a completion
// dropped without a call answers with the default (see OnceCallback). A panel with no delegate or
// no implementation is answered at once: alert done, confirm false, prompt nothing.

#include "platform/ui/OptionalMethods.h"
#include "platform/web/OnceCallback.h"

#include <string>

namespace platform {

class WebView;

class WebUIDelegate : public OptionalMethods {
public:
    virtual void runAlertPanel(WebView&, const std::string& /*message*/, AlertCompletion) {
        notImplemented();
    }
    virtual void runConfirmPanel(WebView&, const std::string& /*message*/, ConfirmCompletion) {
        notImplemented();
    }
    virtual void runTextInputPanel(WebView&, const std::string& /*prompt*/,
                                   const std::string& /*defaultText*/, PromptCompletion) {
        notImplemented();
    }
};

} // namespace platform
