/*
 * Draws a pulsing ring of dots from a single dot layer that a replicator copies, and can add a
 * text line driven by a repeating timer. The ring has to exist before show, which only attaches
 * the endless pulse to the dot; showWithTitle also adds the label and starts the timer that calls
 * changeLable. dismiss undoes all of it. Layers, label and timer are held weakly, so each use
 * first checks that its object is still there.
 */
#include "sdk/ui/PVProgressDP.h"

#include "platform/gfx/LayerAnimation.h"
#include "platform/gfx/Transform3D.h"
#include "sdk/ui/UIView+Extension.h"

#include <numbers>

using namespace UIViewExtension;

PVProgressDP::PVProgressDP(const platform::Rect& frame) : platform::View(frame) {
    setup();
}

// Builds no ring, so show has no dot to animate and does nothing until setup has run.
PVProgressDP::PVProgressDP(FromArchive) {}

void PVProgressDP::setup() {
    initLoadView();
}

void PVProgressDP::initLoadView() {
    auto dot = std::make_shared<platform::Layer>();
    dot->setPosition({width(*this) / 2, kDotTop});
    dot->setBackgroundColor(platform::Color::gray());
    dot->setBounds({0, 0, kDotSize, kDotSize});
    dot->setCornerRadius(kDotSize / 2);
    dot->setMasksToBounds(true);
    // Invisible until the pulse runs.
    dot->setTransform(platform::Transform3D::scale(0, 0, 0));
    dotLayer_ = dot;

    auto replicator = std::make_shared<platform::ReplicatorLayer>();
    replicator->setFrame(bounds());
    replicator->setInstanceCount(kDotCount);
    // Each copy is turned by a ninth of a circle, 40 degrees, from the one before.
    replicator->setInstanceTransform(
        platform::Transform3D::rotation(2 * std::numbers::pi / kDotCount, 0, 0, 1));
    // 0.7 s over nine dots is about 0.078 s between neighbours, so the wave goes round the ring
    // once per pulse and joins up with itself.
    replicator->setInstanceDelay(kPulseDuration / kDotCount);
    replicator->addSublayer(dot);
    layer()->addSublayer(replicator);
    replayer_ = replicator;
}

void PVProgressDP::show() {
    showLoadView();
}

void PVProgressDP::showLoadView() {
    auto dot = dotLayer_.lock();
    if (!dot)
        return;
    auto pulse = std::make_shared<platform::LayerAnimation>();
    pulse->keyPath = "transform.scale";
    pulse->timing = platform::TimingFunction::EaseInEaseOut;
    pulse->repeatCount = platform::LayerAnimation::kRepeatForever;
    pulse->from = 1.0;
    pulse->to = 0.0;
    pulse->duration = kPulseDuration;
    dot->addAnimation(pulse);
}

void PVProgressDP::showWithTitle(const std::optional<std::string>& title) {
    // Stored first, because titleWithDots reads it here and again at every timer tick.
    title_ = title;
    show();

    auto label = std::make_shared<platform::Label>();
    label->setTextColor(platform::Color::gray());
    const auto replicator = replayer_.lock();
    const platform::Rect ring = replicator ? replicator->frame() : platform::Rect();
    setY(*label, ring.maxY() + kTitleGap);
    label->setText(titleWithDots("..."));
    label->setFont(platform::Font::system(kTitleFontSize));
    label->sizeToFit();
    // Done after sizeToFit, since a later change of width would shift the centre.
    setCenterX(*label, ring.width() / 2);
    addSubview(label);
    label_ = label;
    // The tag says which text the next tick writes. At 0 the first tick writes three dots again,
    // so they stay for about 0.4 s before two dots and then one follow at 0.2 s steps.
    label->setTag(0);

    auto self = std::static_pointer_cast<PVProgressDP>(shared_from_this());
    timer_ = platform::Scheduler::main().scheduleTimer(
        kCycleInterval, true, self, platform::makeAction(self, "changeLable", &PVProgressDP::changeLable));
}

void PVProgressDP::changeLable() {
    auto label = label_.lock();
    if (!label)
        return;
    switch (label->tag()) {
    case 0:
        label->setText(titleWithDots("..."));
        label->setTag(1);
        break;
    case 1:
        label->setText(titleWithDots(".."));
        label->setTag(2);
        break;
    case 2:
        label->setText(titleWithDots("."));
        label->setTag(0);
        break;
    default:
        break;
    }
}

// Also works after a plain show, where label and timer are empty and are skipped. The view itself
// stays in its parent; only its contents go.
void PVProgressDP::dismiss() {
    dimssLoadView();
    if (auto label = label_.lock())
        label->removeFromSuperview();
    if (auto timer = timer_.lock())
        timer->invalidate();
    timer_.reset();
}

void PVProgressDP::dimssLoadView() {
    if (auto dot = dotLayer_.lock())
        dot->removeAllAnimations();
    if (auto replicator = replayer_.lock())
        replicator->removeFromSuperlayer();
}

std::string PVProgressDP::titleWithDots(const char* dots) const {
    // A missing title is written as the platform writes nothing.
    return (title_ ? *title_ : std::string("(null)")) + dots;
}
