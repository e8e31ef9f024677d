#pragma once
// One button of an alert: a title, a style and a handler that runs once the alert has gone.

#include "platform/foundation/Object.h"
#include "platform/gfx/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class AlertAction : public Object {
public:
    enum class Style { Default = 0, Cancel = 1, Destructive = 2 };
    using Handler = std::function<void(AlertAction&)>;

    AlertAction(std::string title, Style style, Handler handler = {});
    static std::shared_ptr<AlertAction> make(std::string title, Style style, Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }
    std::string_view className() const override { return "AlertAction"; }

    const std::string& title() const { return title_; }
    Style style() const { return style_; }
    const Handler& handler() const { return handler_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The key "titleTextColor": the colour of the action's title.
    const std::optional<Color>& titleTextColor() const { return titleColor_; }
    void setTitleTextColor(const std::optional<Color>& color) { titleColor_ = color; }

private:
    std::string title_;
    Style style_;
    Handler handler_;
    bool enabled_ = true;
    std::optional<Color> titleColor_;
};

} // namespace platform
