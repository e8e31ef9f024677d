#pragma once
// A layer: the geometry and look of one node in the tree. Every view has one; layers may also be
// added on their own (the replicated ring of the loading animation). Nothing is drawn.
//
// Geometry as layers define it: the layer's bounds are placed so that its anchor point (in unit
// coordinates of the bounds) sits at `position` in the superlayer, and the transform applies
// about the anchor point. frame() is the bounding box of the result.

#include "platform/foundation/Object.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/LayerAnimation.h"
#include "platform/gfx/Transform3D.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Layer : public Object {
public:
    Layer() = default;
    ~Layer() override;
    std::string_view className() const override { return "Layer"; }

    // ---- geometry ----
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    Point position() const { return position_; }
    void setPosition(Point position) { position_ = position; }
    Point anchorPoint() const { return anchorPoint_; }
    // Keeps the position, so the frame moves (as on the platform).
    void setAnchorPoint(Point anchor) { anchorPoint_ = anchor; }
    const Transform3D& transform() const { return transform_; }
    void setTransform(const Transform3D& transform) { transform_ = transform; }
    Rect frame() const;
    // Sets bounds size and position for an untransformed frame.
    void setFrame(const Rect& frame);

    // ---- look ----
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    std::optional<Color> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<Color> color) { borderColor_ = color; }
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity) { opacity_ = opacity; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // ---- tree ----
    // The layer owns its sublayers. Adding a layer that has a superlayer moves it.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }

    // The object the layer belongs to (a view), held weakly.
    std::shared_ptr<Object> owner() const { return owner_.lock(); }
    void setOwner(const std::shared_ptr<Object>& owner) { owner_ = owner; }

    // ---- animation records ----
    // A record with a key replaces the record of the same key (which stops unfinished).
    void addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key = {});
    const std::vector<std::shared_ptr<LayerAnimation>>& animations() const { return animations_; }
    std::shared_ptr<LayerAnimation> animationForKey(const std::string& key) const;
    void removeAnimation(const std::string& key);
    // Every record stops, unfinished.
    void removeAllAnimations();
    // A record that ran to its end leaves the layer, finished.
    void finishAnimation(const std::shared_ptr<LayerAnimation>& animation);

private:
    void stop(std::size_t index, bool finished);

    Rect bounds_;
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    Transform3D transform_;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    std::optional<Color> borderColor_;
    std::optional<Color> backgroundColor_;
    double opacity_ = 1;
    bool hidden_ = false;
    std::string name_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
    std::weak_ptr<Object> owner_;
    std::vector<std::shared_ptr<LayerAnimation>> animations_;
    std::vector<std::string> animationKeys_;
};

} // namespace platform
