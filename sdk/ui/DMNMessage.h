#pragma once
// The SDK's toast: a black rounded box with one line of white bold text, on the frontmost window
// that fills the screen. It stays 0.3 s, fades out over 2.0 s and then leaves the view tree,
// whether or not the fade ran to its end. Nothing is kept between calls: two toasts shown close
// together simply lie on top of each other. Main thread only.

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>

class DMNMessage {
public:
    static constexpr double kFadeDelay = 0.3;
    static constexpr double kFadeDuration = 2.0;
    static constexpr double kFontSize = 16;
    static constexpr double kCornerRadius = 5;

    // Shows the toast on lastWindow(); no message shows nothing.
    static void showMessage(const std::optional<std::string>& message);
    // Shows the toast on the given view, laid out against the screen's bounds (not the view's).
    static void showMessageWithSuperView(const std::optional<std::string>& message,
                                         const std::shared_ptr<platform::View>& superView);
    // The frontmost of the application's windows whose bounds equal the screen's; else the key window.
    static std::shared_ptr<platform::Window> lastWindow();
};
