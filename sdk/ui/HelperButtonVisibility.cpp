/*
 * Shows or hides one floating button, looked up among the key window's direct subviews at each
 * call.
 */
#include "sdk/ui/HelperButtonVisibility.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "sdk/ui/LoginOutCarrier.h"

namespace HelperButtonVisibility {

void setHidden(bool hidden) {
    const auto window = platform::Application::shared()->keyWindow();
    if (!window)
        return;
    for (const auto& view : window->subviews())
        if (view->className() == LoginOutCarrier::kHelperButtonClassName) {
            view->setHidden(hidden);
            // Stops at the first match; a second such button would keep its state.
            return;
        }
}

} // namespace HelperButtonVisibility
