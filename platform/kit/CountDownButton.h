#pragma once
// A button that counts down once a second on the main scheduler's timer (so the virtual clock
// drives it in tests). Started with N, each tick while the count is above 1 lowers it by one and
// sets the normal title to what the change callback answers for the new count; the tick after
// the count reached 1, or stopping while counting, resets the count to 0 and sets the title to
// what the finish callback answers. Stopping while idle does nothing. The callbacks get the button,
// so they need not capture it.

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class CountDownButton : public Button {
public:
    static constexpr double kTickSeconds = 1.0;
    using ChangeText = std::function<std::string(CountDownButton&, int count)>;
    using FinishText = std::function<std::string(CountDownButton&)>;

    CountDownButton();
    explicit CountDownButton(const Rect& frame);
    ~CountDownButton() override;
    std::string_view className() const override { return "CountDownButton"; }

    void setChangeText(ChangeText change) { change_ = std::move(change); }
    void setFinishText(FinishText finish) { finish_ = std::move(finish); }

    // Starting while counting starts again from `seconds`.
    void startCountDown(int seconds);
    void stopCountDown();
    bool isCounting() const { return timer_ != nullptr; }
    int count() const { return count_; }

private:
    void tick();
    void finish();

    ChangeText change_;
    FinishText finish_;
    std::shared_ptr<Timer> timer_;
    int count_ = 0;
};

} // namespace platform
