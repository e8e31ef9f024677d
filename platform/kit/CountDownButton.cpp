/*
 * Runs a countdown on a repeating timer and writes the callbacks' answers into the button's title.
 * startCountDown() sets the timer, tick() lowers the count and finish() clears up, whether the
 * count ran out or was stopped. A non-null timer_ is what marks the button as counting.
 */
#include "platform/kit/CountDownButton.h"

namespace platform {

CountDownButton::CountDownButton() = default;

CountDownButton::CountDownButton(const Rect& frame) : Button(frame) {}

CountDownButton::~CountDownButton() {
    if (timer_)
        timer_->invalidate();
}

void CountDownButton::startCountDown(int seconds) {
    if (timer_)
        timer_->invalidate();
    // The title stays as it is until the first tick. From 3, the ticks show 2, then 1, then the
    // finish text; 0 or less finishes at the first tick.
    count_ = seconds;
    // The timer holds the button weakly: a released button stops counting.
    std::weak_ptr<CountDownButton> weakSelf = std::static_pointer_cast<CountDownButton>(shared_from_this());
    timer_ = Scheduler::main().scheduleTimer(kTickSeconds, true, [weakSelf](Timer& timer) {
        auto self = weakSelf.lock();
        if (!self) {
            timer.invalidate();
            return;
        }
        self->tick();
    });
}

void CountDownButton::stopCountDown() {
    if (isCounting())
        finish();
}

void CountDownButton::tick() {
    // Keeps the button alive if a callback lets go of its last owner.
    const auto keep = shared_from_this();
    if (count_ > 1) {
        --count_;
        if (change_)
            setTitle(change_(*this, count_));
        return;
    }
    finish();
}

void CountDownButton::finish() {
    const auto keep = shared_from_this();
    if (timer_)
        timer_->invalidate();
    // The state is cleared before the callback runs, so the callback sees an idle button and may
    // start a new countdown.
    timer_.reset();
    count_ = 0;
    if (finish_)
        setTitle(finish_(*this));
}

} // namespace platform
