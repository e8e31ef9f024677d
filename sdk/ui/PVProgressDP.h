#pragma once
// The SDK's small busy animation: a ring of nine grey dots that shrink one after another, with an
// optional grey title under it whose trailing dots cycle (three, two, one) every 0.2 s.
//
// One instance serves one showing: created (ring built, dots at scale 0) -> shown (show or
// showWithTitle) -> dismissed (ring and label gone, timer stopped). The ring is not rebuilt, so a
// caller makes a new instance for the next showing. While its timer runs the timer holds the view,
// so a shown instance lives until dismiss. Main thread only.

#include "platform/foundation/Scheduler.h"
#include "platform/gfx/Layer.h"
#include "platform/gfx/ReplicatorLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class PVProgressDP : public platform::View {
public:
    static constexpr int kDotCount = 9;
    static constexpr double kDotSize = 13;
    static constexpr double kDotTop = 10;
    static constexpr double kPulseDuration = 0.7;
    static constexpr double kCycleInterval = 0.2;
    static constexpr double kTitleGap = 8;
    static constexpr double kTitleFontSize = 15;

    // The creation from code (initWithFrame:): the ring is built at once.
    explicit PVProgressDP(const platform::Rect& frame);
    // The creation from a layout file (initWithCoder:). The file gives the frame after creation,
    // so the ring is built by setup() when the file's objects awake (registered as the class's
    // awake step).
    struct FromArchive {};
    explicit PVProgressDP(FromArchive);
    std::string_view className() const override { return "PVProgressDP"; }

    void setup();
    void initLoadView();
    void show();
    void showLoadView();
    void showWithTitle(const std::optional<std::string>& title);
    void changeLable();
    void dismiss();
    void dimssLoadView();

    // Declared but never set; kept for the interface.
    std::shared_ptr<platform::ImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<platform::Label> label() const { return label_.lock(); }
    const std::optional<std::string>& title() const { return title_; }
    std::shared_ptr<platform::Timer> timer() const { return timer_.lock(); }
    std::shared_ptr<platform::Layer> dotLayer() const { return dotLayer_.lock(); }
    std::shared_ptr<platform::ReplicatorLayer> replayer() const { return replayer_.lock(); }

private:
    std::string titleWithDots(const char* dots) const;

    std::weak_ptr<platform::ImageView> imageView_;
    std::weak_ptr<platform::Label> label_;
    std::optional<std::string> title_;
    std::weak_ptr<platform::Timer> timer_;
    std::weak_ptr<platform::Layer> dotLayer_;
    std::weak_ptr<platform::ReplicatorLayer> replayer_;
};
