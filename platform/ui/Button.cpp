/*
 * Stores a button's content per state and copies the current state's values into a label and an
 * image view. Most setters, size changes and layout passes end in updateContent, which makes
 * missing subviews, fills them and then places them. The order matters there, because the title is
 * measured from the label and not from the stored strings.
 */
#include "platform/ui/Button.h"

namespace platform {

Button::Button(ButtonType type) : type_(type) {}

Button::Button(const Rect& frame) : Control(frame) {}

// Matches the whole state value, so a state combined from two others falls back to the normal
// entry, not to either of theirs.
template <class T>
std::optional<T> Button::lookup(const std::map<std::uint32_t, T>& values, std::uint32_t state) {
    auto it = values.find(state);
    if (it == values.end())
        it = values.find(ControlStateNormal);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

// No title removes the state's entry, so the normal title shows again. An empty string is kept as
// an entry and hides the normal title for that state.
void Button::setTitle(const std::optional<std::string>& title, std::uint32_t state) {
    if (title)
        titles_[state] = *title;
    else
        titles_.erase(state);
    updateContent();
}

std::optional<std::string> Button::title(std::uint32_t state) const {
    return lookup(titles_, state);
}

void Button::setAttributedTitle(const std::optional<AttributedText>& title, std::uint32_t state) {
    if (title)
        attributedTitles_[state] = *title;
    else
        attributedTitles_.erase(state);
    updateContent();
}

std::optional<AttributedText> Button::attributedTitle(std::uint32_t state) const {
    return lookup(attributedTitles_, state);
}

void Button::setTitleColor(const std::optional<Color>& color, std::uint32_t state) {
    if (color)
        titleColors_[state] = *color;
    else
        titleColors_.erase(state);
    updateContent();
}

Color Button::titleColor(std::uint32_t state) const {
    // Custom buttons show white titles and system buttons blue ones unless told otherwise.
    return lookup(titleColors_, state).value_or(type_ == ButtonType::System ? Color::blue() : Color::white());
}

// A null image erases the entry, so the maps hold no null pointers and lookup can fall back to the
// normal image.
void Button::setImage(const std::shared_ptr<Image>& image, std::uint32_t state) {
    if (image)
        images_[state] = image;
    else
        images_.erase(state);
    updateContent();
}

std::shared_ptr<Image> Button::image(std::uint32_t state) const {
    return lookup(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(const std::shared_ptr<Image>& image, std::uint32_t state) {
    if (image)
        backgroundImages_[state] = image;
    else
        backgroundImages_.erase(state);
}

std::shared_ptr<Image> Button::backgroundImage(std::uint32_t state) const {
    return lookup(backgroundImages_, state).value_or(nullptr);
}

// Makes the label even when there is no title, so a caller can style it beforehand; it takes no
// room while its text is empty.
std::shared_ptr<Label> Button::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setFont(Font::system(15));
        addSubview(titleLabel_);
        updateContent();
    }
    return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        addSubview(imageView_);
        updateContent();
    }
    return imageView_;
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    updateContent();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    updateContent();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    updateContent();
}

void Button::setFrame(const Rect& frame) {
    Control::setFrame(frame);
    updateContent();
}

void Button::setBounds(const Rect& bounds) {
    Control::setBounds(bounds);
    updateContent();
}

void Button::layoutSubviews() {
    updateContent();
}

// Empty text counts as no size at all, so an empty label's line height cannot affect the layout.
Size Button::titleSize() const {
    if (!titleLabel_ || titleLabel_->text().empty())
        return {};
    return titleLabel_->intrinsicContentSize();
}

void Button::updateContent() {
    // Content goes into the subviews only once they exist (made on first use or when needed).
    const auto attributed = currentAttributedTitle();
    const auto plain = currentTitle();
    // A button that no shared_ptr owns yet gets its label but does not attach it; a later call
    // does so through the superview check below.
    if (!titleLabel_ && (attributed || plain)) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setFont(Font::system(15));
        if (!weak_from_this().expired())
            addSubview(titleLabel_);
    }
    if (!imageView_ && currentImage()) {
        imageView_ = std::make_shared<ImageView>();
        if (!weak_from_this().expired())
            addSubview(imageView_);
    }
    if (titleLabel_) {
        // An attributed title wins over a plain one. As attributed already includes the fallback,
        // a normal attributed title also beats a plain title set for the current state.
        if (attributed)
            titleLabel_->setAttributedText(attributed);
        else
            titleLabel_->setText(plain.value_or(""));
        titleLabel_->setTextColor(currentTitleColor());
        if (!titleLabel_->superview() && !weak_from_this().expired())
            addSubview(titleLabel_);
    }
    if (imageView_) {
        imageView_->setImage(currentImage());
        // Index 0 puts the image view behind the other subviews.
        if (!imageView_->superview() && !weak_from_this().expired())
            insertSubview(imageView_, 0);
    }

    const Rect content = bounds().inset(contentInsets_);
    const Size image = Image::sizeOf(currentImage());
    const Size title = titleSize();
    // Centres image and title as one block. In bounds 100 by 40 without insets, an image of 20 by
    // 20 and a title of 50 by 18 give x0 = 15, the image at (15, 10) and the title at (35, 11).
    // Content wider than the bounds makes x0 negative and sticks out equally on both sides.
    const double x0 = content.x() + (content.width() - image.width - title.width) / 2;
    if (imageView_) {
        const Rect r{x0, content.midY() - image.height / 2, image.width, image.height};
        // Insets move the image without resizing it: left 10 and right 0 shift it 5 to the right.
        imageView_->setFrame(r.offsetBy((imageInsets_.left - imageInsets_.right) / 2,
                                        (imageInsets_.top - imageInsets_.bottom) / 2));
    }
    if (titleLabel_) {
        const Rect r{x0 + image.width, content.midY() - title.height / 2, title.width, title.height};
        titleLabel_->setFrame(r.offsetBy((titleInsets_.left - titleInsets_.right) / 2,
                                         (titleInsets_.top - titleInsets_.bottom) / 2));
    }
}

// Ignores the proposed size and the title and image insets. A 20 by 20 image, a 50 by 18 title and
// content insets of 5 on each side need 80 by 30; a background image of 100 by 20 raises that to
// 100 by 30.
Size Button::sizeThatFits(Size) const {
    const Size image = Image::sizeOf(currentImage());
    const Size title = titleSize();
    const Size background = Image::sizeOf(currentBackgroundImage());
    const double w = image.width + title.width + contentInsets_.left + contentInsets_.right;
    const double h = std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom;
    return {std::max(w, background.width), std::max(h, background.height)};
}

} // namespace platform
