/*
 * Shows a text in a dark rounded box over the application's window and takes it away after a
 * delay. Calls enter through show(), which posts to the main scheduler, so showNow() and its timer
 * run there. A shared weak pointer remembers the latest toast without owning it; showNow() uses it
 * to remove the previous toast, and current() uses it to find the one on screen.
 */
#include "platform/kit/ErrorToast.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform {

namespace {

constexpr double kPaddingX = 15;
constexpr double kPaddingY = 10;
constexpr double kSideMargin = 40;

std::weak_ptr<ErrorToast>& upNow() {
    static std::weak_ptr<ErrorToast> toast;
    return toast;
}

} // namespace

ErrorToast::ErrorToast() {
    setBackgroundColor(Color::black().withAlpha(0.8));
    layer()->setCornerRadius(5);
    setUserInteractionEnabled(false);
}

std::shared_ptr<ErrorToast> ErrorToast::current() {
    auto toast = upNow().lock();
    // A removed toast may live on while somebody holds a pointer to it, so having a superview
    // decides whether it is up.
    return toast && toast->superview() ? toast : nullptr;
}

void ErrorToast::show(const std::string& text) {
    Scheduler::main().post([text] { showNow(text); });
}

void ErrorToast::showNow(const std::string& text) {
    if (leadingReal(DeviceInfo::systemVersion()) < kMinimumSystemVersion)
        return;
    auto delegate = Application::shared()->delegate();
    auto window = delegate ? delegate->window() : nullptr;
    if (!window) {
        log::write("error toast: the application delegate has no window");
        return;
    }
    if (auto old = upNow().lock())
        old->removeFromSuperview();

    auto toast = std::make_shared<ErrorToast>();
    toast->label_ = std::make_shared<Label>();
    toast->label_->setText(text);
    toast->label_->setTextColor(Color::white());
    toast->label_->setFont(Font::system(15));
    toast->label_->setNumberOfLines(0);
    toast->label_->setTextAlignment(TextAlignment::Center);
    const Rect w = window->bounds();
    // The width limit leaves room for margins and padding on both sides: a window 320 wide gives
    // 320 - 80 - 30 = 210. The lower bound of 0 keeps a very narrow window from giving a negative
    // width.
    const Size size =
        toast->label_->sizeThatFits({std::max(0.0, w.width() - 2 * kSideMargin - 2 * kPaddingX), 10000});
    toast->label_->setFrame({kPaddingX, kPaddingY, size.width, size.height});
    toast->addSubview(toast->label_);
    const Size box{size.width + 2 * kPaddingX, size.height + 2 * kPaddingY};
    // The box is centred across the window, with its middle at 80% of the height: in a window 500
    // high, a box 40 high starts at 400 - 20 = 380.
    toast->setFrame({(w.width() - box.width) / 2, w.height() * 0.8 - box.height / 2, box.width, box.height});
    window->addSubview(toast);
    upNow() = toast;

    std::weak_ptr<ErrorToast> weak = toast;
    // The timer of a replaced toast still fires. The weak pointer and the superview check make it
    // do nothing then, so it cannot touch the newer toast.
    Scheduler::main().postAfter(kShowSeconds, [weak] {
        auto self = weak.lock();
        if (!self || !self->superview())
            return;
        ViewAnimation::animate(
            kFadeSeconds, [&] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
    });
}

} // namespace platform
