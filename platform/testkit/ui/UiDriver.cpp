/*
 * Drives the interface through the same shared objects the program uses: the screen, the
 * application's windows, the touch router and the scheduler. The driver holds no state, so a
 * temporary one works as well as one that is kept. A search walks the view trees and yields views;
 * a touch turns a view into a screen point and lets the router decide who receives it. Touch and
 * keyboard calls end with settle(), so their effects can be checked on return.
 */
#include "platform/testkit/ui/UiDriver.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutPass.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/Window.h"

namespace platform::testkit {

namespace {

// Adds a parent before its children and goes on below a match, so nested matches are all found.
// Hidden views are included; use isShown to leave them out.
void collect(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match,
             std::vector<std::shared_ptr<View>>& out) {
    if (match(*view))
        out.push_back(view);
    for (const auto& sub : view->subviews())
        collect(sub, match, out);
}

} // namespace

// Does not settle, unlike rotate; call settle() before looking at what the new size brings about.
void UiDriver::setScreenSize(Size portraitSize) {
    Screen::main().setPortraitSize(portraitSize);
}

bool UiDriver::rotate(Orientation orientation) {
    const bool turned = Screen::main().rotateDevice(orientation);
    // Runs whether or not the interface turned.
    settle();
    return turned;
}

void UiDriver::setSafeAreaInsets(const EdgeInsets& insets) {
    Screen::main().setSafeAreaInsets(insets);
}

std::vector<std::shared_ptr<Window>> UiDriver::windows() const {
    return Application::shared()->windows();
}

std::shared_ptr<Window> UiDriver::keyWindow() const {
    return Application::shared()->keyWindow();
}

// A null `under` means every window, so passing on the null of a failed lookup widens the search
// instead of ending it.
std::vector<std::shared_ptr<View>> UiDriver::findAll(const std::function<bool(const View&)>& match,
                                                     const std::shared_ptr<View>& under) const {
    std::vector<std::shared_ptr<View>> out;
    if (under) {
        collect(under, match, out);
        return out;
    }
    for (const auto& window : windows())
        collect(window, match, out);
    return out;
}

std::vector<std::shared_ptr<View>> UiDriver::findByClassName(std::string_view name,
                                                             const std::shared_ptr<View>& under) const {
    return findAll([name](const View& v) { return v.className() == name; }, under);
}

// The first match in search order, so with equal tags a parent wins over its children and a window
// further back over one in front. Null when there is none.
std::shared_ptr<View> UiDriver::findByTag(int tag, const std::shared_ptr<View>& under) const {
    const auto found = findAll([tag](const View& v) { return v.tag() == tag; }, under);
    return found.empty() ? nullptr : found.front();
}

std::string UiDriver::textOf(const View& view) {
    if (auto label = dynamic_cast<const Label*>(&view))
        return label->text();
    if (auto button = dynamic_cast<const Button*>(&view)) {
        // An attributed title takes precedence over the plain one. A button with neither gives an
        // empty text, as does a view of another kind.
        if (auto attributed = button->currentAttributedTitle())
            return attributed->text();
        return button->currentTitle().value_or("");
    }
    if (auto field = dynamic_cast<const TextField*>(&view))
        return field->text();
    if (auto textView = dynamic_cast<const TextView*>(&view))
        return textView->text();
    return {};
}

std::vector<std::shared_ptr<View>> UiDriver::findByText(const std::string& text,
                                                        const std::shared_ptr<View>& under) const {
    // A button's title label is the button's text: list the button, not its label too.
    return findAll(
        [&text](const View& v) {
            // Only a label directly inside a button is left out.
            if (dynamic_cast<const Label*>(&v) && v.superview() &&
                dynamic_cast<const Button*>(v.superview().get()))
                return false;
            // The kind is tested before the text because textOf is empty for other views; without
            // it, a search for an empty text would match every plain view.
            return (dynamic_cast<const Label*>(&v) || dynamic_cast<const Button*>(&v) ||
                    dynamic_cast<const TextField*>(&v) || dynamic_cast<const TextView*>(&v)) &&
                   textOf(v) == text;
        },
        under);
}

// The view must be owned by a shared_ptr, since the walk starts from shared_from_this(). Each
// alpha is tested alone and not multiplied: 0.1 inside 0.05 still counts as shown. Whether the
// view lies on the screen or in a window is not looked at.
bool UiDriver::isShown(const View& view) {
    for (auto v = std::static_pointer_cast<const View>(view.shared_from_this()); v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    return true;
}

Point UiDriver::centerOnScreen(const View& view) {
    const Rect b = view.bounds();
    return view.toScreen(b.center());
}

std::shared_ptr<View> UiDriver::tap(const std::shared_ptr<View>& view) {
    return tapAt(centerOnScreen(*view));
}

std::shared_ptr<View> UiDriver::tapAt(Point screenPoint) {
    auto touch = TouchRouter::begin(screenPoint);
    // Read before settling, so the answer is the view the touch began on, whatever the work run
    // afterwards changes.
    auto hit = touch->view();
    // Work due after the touch goes down runs before it is lifted.
    settle();
    TouchRouter::end(touch, screenPoint);
    settle();
    return hit;
}

// The caller keeps the touch and ends it with touchUp.
std::shared_ptr<Touch> UiDriver::touchDown(Point screenPoint) {
    auto touch = TouchRouter::begin(screenPoint);
    settle();
    return touch;
}

void UiDriver::touchMove(const std::shared_ptr<Touch>& touch, Point screenPoint) {
    TouchRouter::move(touch, screenPoint);
    settle();
}

void UiDriver::touchUp(const std::shared_ptr<Touch>& touch, Point screenPoint) {
    TouchRouter::end(touch, screenPoint);
    settle();
}

void UiDriver::drag(Point from, Point to, int steps) {
    auto touch = touchDown(from);
    // Moves are evenly spaced and the last lands on `to`: from x 0 to 100 in 4 steps gives 25, 50,
    // 75 and 100. With no steps the touch goes straight from down to up.
    for (int i = 1; i <= steps; ++i)
        touchMove(touch, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    touchUp(touch, to);
}

void UiDriver::type(const std::shared_ptr<TextField>& field, const std::string& text) {
    // A field that is already first responder is not asked again, so typing twice continues the
    // same editing.
    if (!field->isFirstResponder())
        field->becomeFirstResponder();
    field->typeText(text);
    settle();
}

void UiDriver::paste(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (!field->isFirstResponder())
        field->becomeFirstResponder();
    field->pasteText(text);
    settle();
}

// Acts on the field as it is, without making it first responder first; so does clear().
void UiDriver::pressReturn(const std::shared_ptr<TextField>& field) {
    field->pressReturn();
    settle();
}

void UiDriver::clear(const std::shared_ptr<TextField>& field) {
    field->pressClear();
    settle();
}

std::size_t UiDriver::tapText(const std::shared_ptr<TextView>& textView, Point local) {
    // Worked out before the tap, because handling the tap may scroll or change the text and the
    // same point would then mean another position.
    const std::size_t position = textView->closestPosition(local);
    tapAt(textView->toScreen(local));
    return position;
}

// Runs the layout pass directly, without going through the scheduler.
void UiDriver::layout() {
    LayoutPass::run();
}

void UiDriver::advance(double seconds) {
    Scheduler::main().advance(seconds);
}

void UiDriver::settle() {
    Scheduler::main().runDue();
}

} // namespace platform::testkit
