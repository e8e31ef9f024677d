#pragma once
// An alert: a presented controller with a title, a message, text fields and action buttons.
// It is presented in the custom style (the presenter stays as it is) and covers its window with a
// dimming view, so nothing behind it takes touches. A tap on an enabled action dismisses the
// alert (animated); the action's handler runs when the dismissal has ended, so it may present
// again from the same presenter. Taps while the alert is going are ignored.
//
// View: a box kBoxWidth wide centred on the window: title, message, fields, then the buttons
// (side by side when there are two, else one per row, kButtonHeight high).

#include "platform/gfx/AttributedText.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Button;
class Label;
class TextField;

class AlertController : public ViewController {
public:
    enum class Style { ActionSheet = 0, Alert = 1 };
    static constexpr double kBoxWidth = 270;
    static constexpr double kButtonHeight = 44;

    AlertController(std::optional<std::string> title, std::optional<std::string> message,
                    Style style = Style::Alert);
    static std::shared_ptr<AlertController>
    make(std::optional<std::string> title, std::optional<std::string> message, Style style = Style::Alert) {
        return std::make_shared<AlertController>(std::move(title), std::move(message), style);
    }
    std::string_view className() const override { return "AlertController"; }

    Style preferredStyle() const { return style_; }
    const std::optional<std::string>& alertTitle() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    // The keys "attributedTitle" and "attributedMessage": shown instead of the plain texts.
    const std::optional<AttributedText>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(const std::optional<AttributedText>& title);
    const std::optional<AttributedText>& attributedMessage() const { return attributedMessage_; }
    void setAttributedMessage(const std::optional<AttributedText>& message);

    void addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // The configuration runs at once (placeholder, preset text, ...).
    void addTextField(const std::function<void(TextField&)>& configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return fields_; }

    // The button that shows an action (the view must be loaded).
    std::shared_ptr<Button> buttonForAction(const AlertAction& action);
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
    std::shared_ptr<Label> messageLabel() const { return messageLabel_; }
    // What a tap on the action's button does.
    void tapAction(const std::shared_ptr<AlertAction>& action);

    void loadView() override;

private:
    void rebuild();

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    Style style_;
    std::optional<AttributedText> attributedTitle_;
    std::optional<AttributedText> attributedMessage_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    bool going_ = false;
};

} // namespace platform
