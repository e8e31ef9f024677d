#pragma once
// An image view: shows one image (or nothing). Takes no touches by default; fits the image's size.

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace platform {

enum class ContentMode { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2, Center = 4 };

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // Sized to the image.
    explicit ImageView(const std::shared_ptr<Image>& image);
    std::string_view className() const override { return "ImageView"; }

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(const std::shared_ptr<Image>& image) { image_ = image; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }

    Size sizeThatFits(Size) const override { return Image::sizeOf(image_); }
    Size intrinsicContentSize() const override { return Image::sizeOf(image_); }

private:
    std::shared_ptr<Image> image_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

} // namespace platform
