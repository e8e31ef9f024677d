#pragma once
// The error toast overlay: shows one error text on the main window (the application delegate's
// window) near its bottom, for kShowSeconds, then fades it out over kFadeSeconds. show() may be
// called from any thread: the work moves to the main queue. A new toast replaces the one that is
// up. Text only. On systems older than version 10 (DeviceInfo::systemVersion(), the bundle's
// setting) it does nothing.

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {

class Label;

class ErrorToast : public View {
public:
    static constexpr double kShowSeconds = 2.0;
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kMinimumSystemVersion = 10;

    ErrorToast();
    std::string_view className() const override { return "ErrorToast"; }

    static void show(const std::string& text);
    // The toast that is up, if any.
    static std::shared_ptr<ErrorToast> current();

    std::shared_ptr<Label> label() const { return label_; }

private:
    static void showNow(const std::string& text);

    std::shared_ptr<Label> label_;
};

} // namespace platform
