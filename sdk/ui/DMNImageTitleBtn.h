#pragma once
// A button that shows its image above its title, 10 points apart, both centred horizontally.
// Made from layout files only: the layout happens when the file has been loaded (awakeFromNib).

#include "platform/ui/Button.h"

class DMNImageTitleBtn : public platform::Button {
public:
    static constexpr double kSpacing = 10;

    using platform::Button::Button;
    std::string_view className() const override { return "DMNImageTitleBtn"; }

    // Moves the title below the image from their current sizes.
    virtual void awakeFromNib();
};
