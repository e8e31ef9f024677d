/*
 * Puts a short text on screen and lets it fade away on its own. showMessage picks a window through
 * lastWindow and hands over to showMessageWithSuperView, which builds the box, measures the label,
 * fits the box around it and starts the fade. The parent view and the animation hold the box;
 * nothing here stores it.
 */
#include "sdk/ui/DMNMessage.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "sdk/ui/UIView+Extension.h"

using namespace UIViewExtension;

void DMNMessage::showMessage(const std::optional<std::string>& message) {
    showMessageWithSuperView(message, lastWindow());
}

void DMNMessage::showMessageWithSuperView(const std::optional<std::string>& message,
                                          const std::shared_ptr<platform::View>& superView) {
    if (!message || !superView)
        return;

    auto box = std::make_shared<platform::View>(platform::Rect(1, 1, 1, 1));
    box->setBackgroundColor(platform::Color::rgba(0, 0, 0, 1.0));
    box->setAlpha(1.0);
    setLayerCornerRadius(*box, kCornerRadius);
    superView->addSubview(box);

    // Sized to its text before the font is set, as the toast always measured it.
    auto label = std::make_shared<platform::Label>();
    setX(*label, 20);
    setY(*label, 10);
    label->setText(*message);
    label->sizeToFit();
    label->setTextColor(platform::Color::white());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setBackgroundColor(platform::Color::clear());
    label->setFont(platform::Font::boldSystem(kFontSize));
    box->addSubview(label);

    const platform::Rect screen = platform::Screen::main().bounds();
    const double w = width(*label);
    const double h = height(*label);
    // The label sits at (20, 10), so 40 and 20 more leave the same margin on opposite sides: a 100
    // x 20 label gives a 140 x 40 box.
    setWidth(*box, w + 40);
    setHeight(*box, h + 20);
    setX(*box, (screen.width() - w - 40) / 2);
    // Two thirds of the free height go above the box: 40 points high on a 640-point screen, it
    // starts at 400.
    setY(*box, (screen.height() - h - 20) / 3 * 2);

    std::weak_ptr<platform::View> weakBox = box;
    platform::ViewAnimation::animate(
        kFadeDuration, kFadeDelay, platform::AnimationOptionAllowUserInteraction, [box] { box->setAlpha(0); },
        [weakBox](bool) {
            if (auto shown = weakBox.lock())
                shown->removeFromSuperview();
        });
}

std::shared_ptr<platform::Window> DMNMessage::lastWindow() {
    auto application = platform::Application::shared();
    const auto windows = application->windows();
    const platform::Rect screen = platform::Screen::main().bounds();
    // Walked from the end of the list, so the last of several matching windows wins; null entries
    // are skipped.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it && (*it)->bounds() == screen)
            return *it;
    }
    return application->keyWindow();
}
