#pragma once
// Recognises a touch that goes down and up without moving more than kTolerance points away from
// where it went down.

#include "platform/ui/GestureRecognizer.h"

namespace platform {

class TapRecognizer : public GestureRecognizer {
public:
    static constexpr double kTolerance = 10;

    TapRecognizer() = default;
    explicit TapRecognizer(const Action& action) { addTarget(action); }
    std::string_view className() const override { return "TapRecognizer"; }

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;

private:
    Point start_;
};

} // namespace platform
