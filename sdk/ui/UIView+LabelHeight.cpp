/*
 * Wraps text in a throwaway label of fixed width and zero height, then reads back the height
 * sizeToFit gave it.
 */
#include "sdk/ui/UIView+LabelHeight.h"

#include "platform/ui/Label.h"

namespace LabelHeight {

double getLabelHeightByWidth(double width, const std::string& title, const platform::Font& font) {
    auto label = std::make_shared<platform::Label>(platform::Rect(0, 0, width, 0));
    label->setText(title);
    label->setFont(font);
    // Zero lifts the line limit, so long text wraps.
    label->setNumberOfLines(0);
    label->sizeToFit();
    return label->frame().size.height;
}

} // namespace LabelHeight
