#pragma once
// An item of a navigation bar: a custom view shown as it is, or a title or an image that the bar
// shows as a button sending the item's action (the item as sender).

#include "platform/foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class View;
class Image;

class BarButtonItem : public Object {
public:
    explicit BarButtonItem(std::shared_ptr<View> customView);
    BarButtonItem(std::string title, std::optional<Action> action);
    BarButtonItem(std::shared_ptr<Image> image, std::optional<Action> action);
    std::string_view className() const override { return "BarButtonItem"; }

    const std::shared_ptr<View>& customView() const { return customView_; }
    const std::string& title() const { return title_; }
    const std::shared_ptr<Image>& image() const { return image_; }
    const std::optional<Action>& action() const { return action_; }
    void setAction(std::optional<Action> action) { action_ = std::move(action); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Sends the action when the item is enabled; returns whether it ran.
    bool sendAction();

private:
    std::shared_ptr<View> customView_;
    std::string title_;
    std::shared_ptr<Image> image_;
    std::optional<Action> action_;
    bool enabled_ = true;
    int tag_ = 0;
};

} // namespace platform
