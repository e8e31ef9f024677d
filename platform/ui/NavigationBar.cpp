/*
 * Mirrors one navigation item as subviews. setItem listens for the item's changes and calls
 * rebuild, which takes down the old title view and slots, makes new ones through makeSlot and ends
 * in placeItems. A layout pass calls placeItems alone, so it moves the views without making them
 * again.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/gfx/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <algorithm>

namespace platform {

NavigationBar::NavigationBar() : View(Rect{0, 0, 0, kHeight}) {}

void NavigationBar::setBarTintColor(const std::optional<Color>& color) {
    barTint_ = color;
    setBackgroundColor(color);
}

void NavigationBar::setItem(const std::shared_ptr<NavigationItem>& item) {
    // The item being replaced loses its handler, so its later changes no longer rebuild this bar.
    if (item_ && item_ != item)
        item_->setChangeHandler({});
    item_ = item;
    if (item_) {
        std::weak_ptr<NavigationBar> weakSelf = std::static_pointer_cast<NavigationBar>(shared_from_this());
        std::weak_ptr<NavigationItem> weakItem = item_;
        // The item keeps this handler, so a strong pointer to the item would make it own itself,
        // and one to the bar would keep the bar alive. The comparison ignores a call from an item
        // that is no longer shown.
        item_->setChangeHandler([weakSelf, weakItem] {
            auto self = weakSelf.lock();
            if (self && self->item_ == weakItem.lock())
                self->rebuild();
        });
    }
    rebuild();
}

std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem& item) const {
    // Items are matched by address; one that is on neither side gives null.
    for (const auto* side : {&left_, &right_})
        for (const auto& s : *side)
            if (s.item.get() == &item)
                return s.content;
    return nullptr;
}

NavigationBar::Slot NavigationBar::makeSlot(const std::shared_ptr<BarButtonItem>& item) {
    Slot s{item, std::make_shared<View>(), nullptr};
    if (item->customView()) {
        s.content = item->customView();
    } else {
        auto button = std::make_shared<Button>(ButtonType::System);
        if (!item->title().empty())
            button->setTitle(item->title());
        if (item->image())
            button->setImage(item->image());
        button->titleLabel()->setFont(Font::system(Font::kDefaultSize));
        button->sizeToFit();
        const Rect f = button->frame();
        // The button is 44 high and at least 44 wide: a fitted width of 30 becomes 44, while 60
        // stays 60.
        button->setFrame({0, 0, std::max(f.width(), kHeight), kHeight});
        std::weak_ptr<BarButtonItem> weakItem = item;
        button->addTarget(
            Action{item, item.get(), "sendAction",
                   [](Object& target, Object*) { static_cast<BarButtonItem&>(target).sendAction(); }},
            ControlEventTouchUpInside);
        s.content = button;
    }
    s.slot->addSubview(s.content);
    addSubview(s.slot);
    return s;
}

void NavigationBar::rebuild() {
    const auto keep = shared_from_this();
    // The title view belongs to the item and may have been moved to another parent since, so it is
    // removed only while it is still in this bar. Custom views get the same check against their
    // slot below.
    if (installedTitleView_ && installedTitleView_->superview().get() == this)
        installedTitleView_->removeFromSuperview();
    installedTitleView_.reset();
    for (auto* side : {&left_, &right_}) {
        for (auto& s : *side) {
            if (s.content->superview() == s.slot)
                s.content->removeFromSuperview();
            s.slot->removeFromSuperview();
        }
        side->clear();
    }
    // The label is kept for reuse and only hidden, as the next item may have its own title view or
    // no title.
    if (titleLabel_)
        titleLabel_->setHidden(true);
    if (!item_)
        return;

    if (const auto& titleView = item_->titleView()) {
        installedTitleView_ = titleView;
        addSubview(titleView);
    } else if (!item_->title().empty()) {
        if (!titleLabel_) {
            titleLabel_ = std::make_shared<Label>();
            titleLabel_->setFont(Font::boldSystem(Font::kDefaultSize));
            titleLabel_->setTextAlignment(TextAlignment::Center);
            addSubview(titleLabel_);
        }
        titleLabel_->setText(item_->title());
        titleLabel_->sizeToFit();
        titleLabel_->setHidden(false);
    }
    for (const auto& item : item_->leftBarButtonItems())
        if (item)
            left_.push_back(makeSlot(item));
    for (const auto& item : item_->rightBarButtonItems())
        if (item)
            right_.push_back(makeSlot(item));
    placeItems();
}

void NavigationBar::placeItems() {
    const Rect b = bounds();
    const Point middle{b.width() / 2, b.height() / 2};
    if (installedTitleView_ && installedTitleView_->superview().get() == this)
        installedTitleView_->setCenter(middle);
    if (titleLabel_ && !titleLabel_->isHidden())
        titleLabel_->setCenter(middle);

    // A slot spans from its origin to the content's far edge, so a custom view's offset fits
    // inside: x 10 and width 30 make a slot 40 wide. Content that ends left of or above the origin
    // gives size 0 in that direction.
    auto slotSize = [](const View& content) {
        const Rect f = content.frame();
        return Size{std::max(0.0, f.x() + f.width()), std::max(0.0, f.y() + f.height())};
    };
    double x = kItemMargin;
    for (auto& s : left_) {
        const Size size = slotSize(*s.content);
        s.slot->setFrame({x, (b.height() - size.height) / 2, size.width, size.height});
        x += size.width + kItemMargin;
    }
    // Right items run inwards, so the first is the rightmost. In a bar 320 wide, two items 44 wide
    // start at 268 and 216.
    x = b.width() - kItemMargin;
    for (auto& s : right_) {
        const Size size = slotSize(*s.content);
        x -= size.width;
        s.slot->setFrame({x, (b.height() - size.height) / 2, size.width, size.height});
        x -= kItemMargin;
    }
}

void NavigationBar::layoutSubviews() {
    placeItems();
}

} // namespace platform
