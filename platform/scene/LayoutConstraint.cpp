/*
 * Ties one attribute of a view's frame to a constant. The setters store a value and ask for
 * layout; the frame itself changes when apply runs, which reads the current frame and the
 * superview's size and writes one part of it. Since trailing, bottom and centre positions are
 * worked out from the frame's present size, width and height constraints have to be applied before
 * them.
 */
#include "platform/scene/LayoutConstraint.h"

#include "platform/ui/View.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// Read in both directions, by attributeNamed and nameOf, so each name and each attribute should
// appear once; the first match is returned.
constexpr std::array<std::pair<std::string_view, LayoutConstraint::Attribute>, 9> kNames{{
    {"width", LayoutConstraint::Attribute::Width},
    {"height", LayoutConstraint::Attribute::Height},
    {"leading", LayoutConstraint::Attribute::Leading},
    {"trailing", LayoutConstraint::Attribute::Trailing},
    {"top", LayoutConstraint::Attribute::Top},
    {"bottom", LayoutConstraint::Attribute::Bottom},
    {"centerX", LayoutConstraint::Attribute::CenterX},
    {"centerY", LayoutConstraint::Attribute::CenterY},
    {"spacing", LayoutConstraint::Attribute::Spacing},
}};

} // namespace

LayoutConstraint::LayoutConstraint(const std::shared_ptr<View>& view, Attribute attribute, double constant)
    : view_(view), attribute_(attribute), constant_(constant) {}

std::optional<LayoutConstraint::Attribute> LayoutConstraint::attributeNamed(std::string_view name) {
    for (const auto& [text, attribute] : kNames)
        if (text == name)
            return attribute;
    return std::nullopt;
}

std::string_view LayoutConstraint::nameOf(Attribute attribute) {
    for (const auto& [text, a] : kNames)
        if (a == attribute)
            return text;
    return {};
}

void LayoutConstraint::markLayout() const {
    // Does nothing once the view is gone.
    if (auto v = view_.lock()) {
        v->setNeedsLayout();
        if (auto super = v->superview())
            super->setNeedsLayout();
    }
}

void LayoutConstraint::setConstant(double constant) {
    constant_ = constant;
    markLayout();
}

void LayoutConstraint::setActive(bool active) {
    // Switching off does not bring the old frame back; apply just stops changing it.
    active_ = active;
    markLayout();
}

void LayoutConstraint::apply() const {
    auto v = view_.lock();
    if (!v || !active_)
        return;
    auto super = v->superview();
    // Without a superview the outer size is zero, so a trailing view 100 wide with constant 20
    // lands at x -120.
    const Size outer = super ? super->bounds().size : Size{};
    Rect f = v->frame();
    switch (attribute_) {
    case Attribute::Width:
        f.size.width = constant_;
        break;
    case Attribute::Height:
        f.size.height = constant_;
        break;
    case Attribute::Leading:
        f.origin.x = constant_;
        break;
    case Attribute::Top:
        f.origin.y = constant_;
        break;
    case Attribute::Trailing:
        // The constant is the gap to the far edge: 320 - 100 - 20 = 200, so the view ends at 300.
        f.origin.x = outer.width - f.width() - constant_;
        break;
    case Attribute::Bottom:
        f.origin.y = outer.height - f.height() - constant_;
        break;
    case Attribute::CenterX:
        // The constant shifts the centre: 160 + 10 - 50 = 120 puts a view 100 wide around 170.
        f.origin.x = outer.width / 2 + constant_ - f.width() / 2;
        break;
    case Attribute::CenterY:
        f.origin.y = outer.height / 2 + constant_ - f.height() / 2;
        break;
    case Attribute::Spacing:
        return; // the stack places the view
    }
    // Applying the same constraint again leaves an already placed view untouched.
    if (f != v->frame())
        v->setFrame(f);
}

} // namespace platform
