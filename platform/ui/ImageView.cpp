/*
 * The constructors turn user interaction off, and the one taking an image also sizes the frame to
 * it, at origin 0, 0.
 */
#include "platform/ui/ImageView.h"

namespace platform {

ImageView::ImageView() {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const std::shared_ptr<Image>& image)
    : View(Rect{{0, 0}, Image::sizeOf(image)}), image_(image) {
    setUserInteractionEnabled(false);
}

} // namespace platform
