/*
 * Holds a spinner's style, optional colour and animating flag, and ties its visibility to that
 * flag through View's hidden state.
 */
#pragma once
// A spinning activity indicator (a record only). Hidden while stopped when hidesWhenStopped.

#include "platform/ui/View.h"

namespace platform {

class ActivityIndicator : public View {
public:
    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

    explicit ActivityIndicator(Style style = Style::White);
    explicit ActivityIndicator(const Rect& frame);
    std::string_view className() const override { return "ActivityIndicator"; }

    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    std::optional<Color> color() const { return color_; }
    void setColor(std::optional<Color> color) { color_ = color; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    // Changes visibility at once only while stopped: false then shows the still indicator and true
    // hides it. While animating, the value waits for stopAnimating().
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

private:
    Style style_ = Style::White;
    // Empty until a colour is set; no colour is derived from the style here.
    std::optional<Color> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

} // namespace platform
