#pragma once
// What a controller shows in the navigation bar while it is on top: a title (shown by the bar's
// own label when there is no title view), a title view, and bar button items on either side.
// The bar that shows the item hears every change.

#include "platform/foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class View;
class BarButtonItem;

class NavigationItem : public Object {
public:
    std::string_view className() const override { return "NavigationItem"; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // nullptr clears it.
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(const std::shared_ptr<View>& view);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // Set by the bar that shows the item; not owned by the item beyond the call.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed() const;

    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::function<void()> changed_;
};

} // namespace platform
