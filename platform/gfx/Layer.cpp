/*
 * Computes a layer's frame from its geometry, links layers into a tree and ends animation records.
 * A superlayer holds its sublayers strongly and the link back is weak, so both sides change
 * together when a layer moves. animations_ and animationKeys_ are parallel lists: index i in one
 * belongs to index i in the other. Records leave through stop(), which keeps the lists in step and
 * reports the end.
 */
#include "platform/gfx/Layer.h"

#include "platform/foundation/Scheduler.h"

#include <algorithm>

namespace platform {

Layer::~Layer() {
    // Records of a layer that goes away never ran to their end.
    while (!animations_.empty())
        stop(animations_.size() - 1, false);
}

Rect Layer::frame() const {
    // Bounds of 100 x 40 with anchor (0.5, 0.5) start at (-50, -20); position (70, 50) then gives
    // a frame at (20, 30).
    const Rect local{-anchorPoint_.x * bounds_.width(), -anchorPoint_.y * bounds_.height(), bounds_.width(),
                     bounds_.height()};
    // A transform that is not affine is left out, so the frame is then that of the untransformed
    // layer.
    const Rect moved = transform_.isAffine() ? transform_.toAffine().apply(local) : local;
    return moved.offsetBy(position_.x, position_.y);
}

void Layer::setFrame(const Rect& frame) {
    bounds_.size = frame.size;
    position_ = {frame.x() + anchorPoint_.x * frame.width(), frame.y() + anchorPoint_.y * frame.height()};
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
    insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!layer || layer.get() == this)
        return;
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): may be held only by its old superlayer
    const std::shared_ptr<Layer> keep = layer;
    // Removal comes before the index is clamped: if the layer is already in this list, the list
    // gets shorter by one.
    keep->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = std::static_pointer_cast<Layer>(shared_from_this());
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent)
        return;
    auto& list = parent->sublayers_;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& l) { return l.get() == this; }),
               list.end());
}

void Layer::addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key) {
    if (!animation)
        return;
    // Records with an empty key can't be found by key, so several may run side by side.
    if (!key.empty())
        removeAnimation(key);
    animation->addedAt = Scheduler::main().now();
    animations_.push_back(animation);
    animationKeys_.push_back(key);
}

std::shared_ptr<LayerAnimation> Layer::animationForKey(const std::string& key) const {
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (!key.empty() && animationKeys_[i] == key)
            return animations_[i];
    return nullptr;
}

void Layer::removeAnimation(const std::string& key) {
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (!key.empty() && animationKeys_[i] == key) {
            stop(i, false);
            return;
        }
}

void Layer::removeAllAnimations() {
    while (!animations_.empty())
        stop(animations_.size() - 1, false);
}

void Layer::finishAnimation(const std::shared_ptr<LayerAnimation>& animation) {
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i] == animation) {
            stop(i, true);
            return;
        }
}

void Layer::stop(std::size_t index, bool finished) {
    // The copy keeps the record alive after it is erased. Both lists are updated before onStop
    // runs, so the callback may add or remove records on this layer.
    const auto record = animations_[index];
    animations_.erase(animations_.begin() + static_cast<std::ptrdiff_t>(index));
    animationKeys_.erase(animationKeys_.begin() + static_cast<std::ptrdiff_t>(index));
    if (auto onStop = std::move(record->onStop)) {
        record->onStop = nullptr;
        onStop(finished);
    }
}

} // namespace platform
