#pragma once
// A blur-effect view (a record of its style); its content goes into contentView().

#include "platform/ui/View.h"

namespace platform {

class BlurView : public View {
public:
    enum class Style { ExtraLight = 0, Light = 1, Dark = 2 };

    explicit BlurView(Style style) : style_(style) {}
    std::string_view className() const override { return "BlurView"; }

    Style style() const { return style_; }
    // Made on first use; it fills the blur view.
    std::shared_ptr<View> contentView();
    void layoutSubviews() override;

private:
    Style style_;
    std::shared_ptr<View> content_;
};

} // namespace platform
