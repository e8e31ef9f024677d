/*
 * Declares a control whose look is chosen by its state: setters fill one map per kind of content,
 * and the current... getters read them for the state of the moment. State, content, inset and size
 * changes lead to updateContent, which brings the two subviews in line. Callers therefore need no
 * layout pass before reading the subviews' frames.
 */
#pragma once
// A button: per-state titles, attributed titles, title colours, images and background images,
// each falling back to the normal state's. The title label and image view are subviews made on
// first use; their frames follow at once from the content and the edge insets:
//   image and title side by side, centred in the bounds less contentEdgeInsets; then each is
//   moved by ((left - right) / 2, (top - bottom) / 2) of its own edge insets.

#include "platform/gfx/AttributedText.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <optional>

namespace platform {

// Decides the default title colour, used when neither the asked state nor the normal one has a
// colour.
enum class ButtonType { Custom = 0, System = 1 };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    explicit Button(const Rect& frame);
    std::string_view className() const override { return "Button"; }

    ButtonType buttonType() const { return type_; }

    // Passing no value removes what was set for that state; leaving out the state means the normal
    // one, which also serves states without an entry.
    void setTitle(const std::optional<std::string>& title, std::uint32_t state = ControlStateNormal);
    std::optional<std::string> title(std::uint32_t state = ControlStateNormal) const;
    void setAttributedTitle(const std::optional<AttributedText>& title,
                            std::uint32_t state = ControlStateNormal);
    std::optional<AttributedText> attributedTitle(std::uint32_t state = ControlStateNormal) const;
    void setTitleColor(const std::optional<Color>& color, std::uint32_t state = ControlStateNormal);
    Color titleColor(std::uint32_t state = ControlStateNormal) const;
    void setImage(const std::shared_ptr<Image>& image, std::uint32_t state = ControlStateNormal);
    std::shared_ptr<Image> image(std::uint32_t state = ControlStateNormal) const;
    void setBackgroundImage(const std::shared_ptr<Image>& image, std::uint32_t state = ControlStateNormal);
    std::shared_ptr<Image> backgroundImage(std::uint32_t state = ControlStateNormal) const;

    // These read the control's state at each call and keep nothing, so their results can differ
    // after a state change.
    std::optional<std::string> currentTitle() const { return title(state()); }
    std::optional<AttributedText> currentAttributedTitle() const { return attributedTitle(state()); }
    Color currentTitleColor() const { return titleColor(state()); }
    std::shared_ptr<Image> currentImage() const { return image(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImage(state()); }

    // Not plain getters: the first call makes the subview and adds it to the button, which must be
    // owned by a shared_ptr by then.
    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<ImageView> imageView();

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool shows) { showsTouch_ = shows; }
    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImage_ = adjusts; }

    // Both size setters are overridden so that the content is placed again at once, without
    // waiting for layoutSubviews.
    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    // The empty size is only a filler, as sizeThatFits does not use its argument.
    Size intrinsicContentSize() const override { return sizeThatFits({}); }

protected:
    // The control's hook for a state change; without it the subviews would keep showing the
    // previous state's title, colour and image.
    void stateDidChange() override { updateContent(); }

private:
    // Defined in the .cpp, so it can be used only there.
    template <class T>
    static std::optional<T> lookup(const std::map<std::uint32_t, T>& values, std::uint32_t state);
    void updateContent();
    Size titleSize() const;

    ButtonType type_ = ButtonType::Custom;
    // Each map holds just the states that were set explicitly; the fallback happens on reading, so
    // changing the normal entry also changes the states that rely on it.
    std::map<std::uint32_t, std::string> titles_;
    std::map<std::uint32_t, AttributedText> attributedTitles_;
    std::map<std::uint32_t, Color> titleColors_;
    std::map<std::uint32_t, std::shared_ptr<Image>> images_;
    std::map<std::uint32_t, std::shared_ptr<Image>> backgroundImages_;
    // Null until first needed, so code that reads these two directly has to check them.
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    // The content insets shrink the area in which the content is centred and add to the fitting
    // size; the other two only shift their own subview.
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    bool showsTouch_ = false;
    bool adjustsImage_ = true;
};

} // namespace platform
