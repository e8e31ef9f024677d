/*
 * Holds what a controller puts in the bar and calls the installed handler after a setter has
 * stored its value, so the handler already reads the new state. The single-item accessors work on
 * the same lists as the plural ones. Nothing is compared first, so setting an equal value notifies
 * too.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace platform {

void NavigationItem::changed() const {
    if (changed_) {
        // Runs a copy, because the handler may call setChangeHandler and so destroy the function
        // while it is executing.
        auto handler = changed_;
        handler();
    }
}

void NavigationItem::setTitle(const std::string& title) {
    title_ = title;
    changed();
}

void NavigationItem::setTitleView(const std::shared_ptr<View>& view) {
    titleView_ = view;
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return left_.empty() ? nullptr : left_.front();
}

// Replaces the whole left list; null gives an empty list, not one holding null.
void NavigationItem::setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item) {
    setLeftBarButtonItems(item ? std::vector<std::shared_ptr<BarButtonItem>>{item}
                               : std::vector<std::shared_ptr<BarButtonItem>>{});
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    left_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item) {
    setRightBarButtonItems(item ? std::vector<std::shared_ptr<BarButtonItem>>{item}
                                : std::vector<std::shared_ptr<BarButtonItem>>{});
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    right_ = std::move(items);
    changed();
}

} // namespace platform
