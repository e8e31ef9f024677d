/*
 * Stacks a button's image over its title by giving each one edge insets computed from the other's
 * size.
 */
#include "sdk/ui/DMNImageTitleBtn.h"

void DMNImageTitleBtn::awakeFromNib() {
    const platform::Size image = imageView()->frame().size;
    setTitleEdgeInsets({0, -image.width, -(image.height + kSpacing / 2), 0});
    const platform::Size title = titleLabel()->intrinsicContentSize();
    setImageEdgeInsets({-(title.height + kSpacing / 2), 0, 0, -title.width});
}
