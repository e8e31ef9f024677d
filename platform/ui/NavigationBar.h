#pragma once
// The bar of a navigation controller: shows the top controller's navigation item. The title view
// (or, without one, the bar's own title label with the item's title) is a subview of the bar,
// centred on it; each bar item sits in a slot of its own, left items from the left edge, right
// items from the right edge, kItemMargin apart. A custom view keeps the frame its owner gave it
// inside its slot. No back item is made: screens set their own left items.

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Label;
class NavigationItem;
class BarButtonItem;

class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kItemMargin = 8;

    NavigationBar();
    std::string_view className() const override { return "NavigationBar"; }

    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(const std::optional<Color>& color);
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(const std::optional<Color>& color) { tint_ = color; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    // The item shown (the top controller's).
    const std::shared_ptr<NavigationItem>& item() const { return item_; }
    void setItem(const std::shared_ptr<NavigationItem>& item);
    // The bar's own title label (shown when the item has a title and no title view).
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
    // The view that shows a bar item: its custom view, or the button the bar made for it.
    std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;

    void layoutSubviews() override;

private:
    struct Slot {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> slot;
        std::shared_ptr<View> content;
    };
    void rebuild();
    Slot makeSlot(const std::shared_ptr<BarButtonItem>& item);
    void placeItems();

    std::optional<Color> barTint_;
    std::optional<Color> tint_;
    bool translucent_ = true;
    std::shared_ptr<NavigationItem> item_;
    std::shared_ptr<View> installedTitleView_;
    std::shared_ptr<Label> titleLabel_;
    std::vector<Slot> left_;
    std::vector<Slot> right_;
};

} // namespace platform
