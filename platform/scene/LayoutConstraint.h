#pragma once
// A constraint of a scene file: one attribute of one view takes a constant in the layout pass.
// Changing the constant only marks the layout as needed; frames change in the next pass.
//
// Attributes, all in the superview's coordinates:
//   width, height          the size;
//   leading, top           the distance from the superview's left / top edge to the view's;
//   trailing, bottom       the distance from the view's right / bottom edge to the superview's;
//   centerX, centerY       the offset of the view's centre from the superview's centre;
//   spacing                in a vertical stack, the space above the view.

#include "platform/foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class View;

class LayoutConstraint : public Object {
public:
    enum class Attribute { Width, Height, Leading, Trailing, Top, Bottom, CenterX, CenterY, Spacing };

    LayoutConstraint(const std::shared_ptr<View>& view, Attribute attribute, double constant);
    std::string_view className() const override { return "LayoutConstraint"; }

    static std::optional<Attribute> attributeNamed(std::string_view name);
    static std::string_view nameOf(Attribute attribute);

    Attribute attribute() const { return attribute_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    double constant() const { return constant_; }
    void setConstant(double constant);
    bool isActive() const { return active_; }
    void setActive(bool active);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(const std::string& identifier) { identifier_ = identifier; }

    // Applies the constant to the view's frame (the layout pass calls this).
    void apply() const;

private:
    void markLayout() const;

    std::weak_ptr<View> view_;
    Attribute attribute_;
    double constant_;
    bool active_ = true;
    std::string identifier_;
};

} // namespace platform
