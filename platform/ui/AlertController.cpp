/*
 * Builds an alert as a dimmed cover with a centred white box of texts, fields and buttons. Setters
 * only store their value and call rebuild(), which lays the box out afresh from the stored parts
 * and does nothing until the view is loaded; loadView makes the cover and box and then calls it. A
 * tap on a button leads to tapAction, which dismisses the alert and runs the action's handler once
 * that is done.
 */
#include "platform/ui/AlertController.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <algorithm>

namespace platform {

namespace {

constexpr double kPadding = 16;
constexpr double kFieldHeight = 28;
constexpr double kSpacing = 8;

// Covers the window: touches that miss the box stop here.
class DimmingView : public View {
public:
    using View::View;
    // Empty on purpose: the touch ends here, so a tap beside the box does not close the alert.
    void touchesBegan(const TouchSet&, const Event*) override {}
    void touchesMoved(const TouchSet&, const Event*) override {}
    void touchesEnded(const TouchSet&, const Event*) override {}
};

// A colour set on the action wins over its style, even for a destructive one.
Color colorFor(const AlertAction& action) {
    if (action.titleTextColor())
        return *action.titleTextColor();
    return action.style() == AlertAction::Style::Destructive ? Color::red() : Color::rgba(0, 0.478, 1);
}

} // namespace

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 Style style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {
    setModalPresentationStyle(PresentationStyle::Custom);
}

void AlertController::setAttributedTitle(const std::optional<AttributedText>& title) {
    attributedTitle_ = title;
    rebuild();
}

void AlertController::setAttributedMessage(const std::optional<AttributedText>& message) {
    attributedMessage_ = message;
    rebuild();
}

// Null is ignored. An action added while the alert is on screen appears at once, because the box
// is rebuilt.
void AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
    if (!action)
        return;
    actions_.push_back(action);
    rebuild();
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
    auto field = std::make_shared<TextField>();
    field->setBorderStyle(BorderStyle::Line);
    // Runs before the field joins the box, so its settings are in place when it is laid out. An
    // empty function is allowed.
    if (configure)
        configure(*field);
    // Fields are kept here and only placed again by a rebuild, unlike buttons and labels, which
    // are made anew; what was typed survives.
    fields_.push_back(field);
    rebuild();
}

std::shared_ptr<Button> AlertController::buttonForAction(const AlertAction& action) {
    // Loads the view if needed, since the buttons exist only after a rebuild.
    view();
    // Buttons and actions share their index. The match is by identity, so an action with the same
    // title from another alert gives null.
    for (std::size_t i = 0; i < actions_.size() && i < buttons_.size(); ++i)
        if (actions_[i].get() == &action)
            return buttons_[i];
    return nullptr;
}

void AlertController::tapAction(const std::shared_ptr<AlertAction>& action) {
    if (going_ || !action || !action->isEnabled())
        return;
    // Set before the dismissal starts, so a second tap during the transition neither dismisses
    // again nor runs a second handler.
    going_ = true;
    auto self = std::static_pointer_cast<AlertController>(shared_from_this());
    // Holding `self` and the action keeps both alive until the handler has run, even if the
    // presenter lets the alert go.
    dismissViewController(true, [self, action] {
        if (action->handler())
            action->handler()(*action);
    });
}

void AlertController::loadView() {
    auto cover = std::make_shared<DimmingView>(Screen::main().bounds());
    cover->setBackgroundColor(Color::black().withAlpha(0.4));
    box_ = std::make_shared<View>();
    box_->setBackgroundColor(Color::white());
    box_->layer()->setCornerRadius(13);
    cover->addSubview(box_);
    // Must come before rebuild(), which returns early while there is no loaded view. The box gets
    // its frame there too.
    setView(cover);
    rebuild();
}

void AlertController::rebuild() {
    auto cover = viewIfLoaded();
    if (!cover || !box_)
        return;
    // Iterates over a copy, because removing a view changes the list it came from.
    for (const auto& sub : std::vector<std::shared_ptr<View>>(box_->subviews()))
        sub->removeFromSuperview();
    buttons_.clear();

    const double inner = kBoxWidth - 2 * kPadding;
    // The top of the next item; each text or field moves it down by its height plus the spacing.
    // With one field and no texts it goes 16 + 28 + 8 = 52, then 60 after the extra gap before the
    // buttons.
    double y = kPadding;
    auto addText = [&](std::shared_ptr<Label>& label, const std::optional<std::string>& plain,
                       const std::optional<AttributedText>& attributed, const Font& font) {
        if (!plain && !attributed) {
            // Drops the label of an earlier build when its text has since been removed.
            label.reset();
            return;
        }
        label = std::make_shared<Label>();
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        // The attributed text replaces the plain one when both are set.
        if (attributed)
            label->setAttributedText(attributed);
        else
            label->setText(*plain);
        // The width is fixed and the height practically unlimited, so a long text wraps and makes
        // the box taller.
        const Size size = label->sizeThatFits({inner, 10000});
        label->setFrame({kPadding, y, inner, size.height});
        box_->addSubview(label);
        y += size.height + kSpacing;
    };
    addText(titleLabel_, title_, attributedTitle_, Font::boldSystem(17));
    addText(messageLabel_, message_, attributedMessage_, Font::system(13));
    for (const auto& field : fields_) {
        field->setFrame({kPadding, y, inner, kFieldHeight});
        box_->addSubview(field);
        y += kFieldHeight + kSpacing;
    }
    y += kSpacing;

    // Exactly two actions in the alert style share one row, each half the box wide; one, three or
    // more, or another style, are stacked at full width.
    const bool sideBySide = actions_.size() == 2 && style_ == Style::Alert;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const auto& action = actions_[i];
        auto button = std::make_shared<Button>(ButtonType::System);
        button->setTitle(action->title());
        button->setTitleColor(colorFor(*action));
        button->titleLabel()->setFont(action->style() == AlertAction::Style::Cancel ? Font::boldSystem(17)
                                                                                    : Font::system(17));
        // Copied when the button is built; tapAction asks the action again at the time of the tap.
        button->setEnabled(action->isEnabled());
        if (sideBySide)
            button->setFrame({i * kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight});
        else
            button->setFrame({0, y + i * kButtonHeight, kBoxWidth, kButtonHeight});
        // Weak, like the target below: the controller owns its buttons through the view, and
        // strong references back would keep it alive in a cycle.
        std::weak_ptr<AlertAction> weakAction = action;
        button->addTarget(Action{weak_from_this(), this, "tapAction:",
                                 [weakAction](Object& target, Object*) {
                                     if (auto a = weakAction.lock())
                                         static_cast<AlertController&>(target).tapAction(a);
                                 }},
                          ControlEventTouchUpInside);
        box_->addSubview(button);
        buttons_.push_back(button);
    }
    // Two actions side by side add one row height, three stacked add three, and none adds nothing.
    const double rows = sideBySide ? 1 : static_cast<double>(actions_.size());
    const double height = y + rows * kButtonHeight;
    const Rect b = cover->bounds();
    // Centred in the cover's size at the time of this rebuild.
    box_->setFrame({(b.width() - kBoxWidth) / 2, (b.height() - height) / 2, kBoxWidth, height});
}

} // namespace platform
