#pragma once
// A multi-line text view. Its text is laid out with the text-metrics model inside a fixed text
// container inset (top 8, bottom 8) and line padding (5 on each side); the content size, the
// closest position to a point and the styling at a position all come from that one layout.
// A tap on a link in a selectable, non-editable text view asks the delegate whether to open it
// (yes by default) and then hands the link to the application.

#include "platform/gfx/AttributedText.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/OptionalMethods.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class TextView;

class TextViewDelegate : public OptionalMethods {
public:
    virtual bool textViewShouldInteractWithURL(TextView&, const std::string& /*url*/, TextRange /*range*/) {
        notImplemented();
        return true;
    }
    virtual void textViewDidChange(TextView&) { notImplemented(); }
};

class TextView : public ScrollView {
public:
    static constexpr EdgeInsets kDefaultContainerInset{8, 0, 8, 0};
    static constexpr double kLinePadding = 5;

    using ScrollView::ScrollView;
    std::string_view className() const override { return "TextView"; }

    std::string text() const { return text_.text(); }
    void setText(const std::string& text);
    // The stored text with the view's font and colour under its own attributes.
    const AttributedText& attributedText() const { return text_; }
    void setAttributedText(const AttributedText& text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    EdgeInsets textContainerInset() const { return containerInset_; }
    void setTextContainerInset(const EdgeInsets& inset) { containerInset_ = inset; }
    // How links look (the colour shown for link ranges).
    const TextAttributes& linkTextAttributes() const { return linkAttributes_; }
    void setLinkTextAttributes(const TextAttributes& attributes) { linkAttributes_ = attributes; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { delegate_ = delegate; }

    // The layout of the text at the current width (text coordinates).
    TextLayout textLayout() const;
    // Width = the view's width; height = text height + container insets.
    Size contentSize() const override;
    // The character boundary closest to a point in the view's coordinates (which are the
    // content's: a scrolled text view's visible top is at y = the content offset).
    std::size_t closestPosition(Point point) const;
    // The styling of the character just before the position (looking backward); at 0, of the first.
    TextAttributes attributesAt(std::size_t position) const;

    bool canBecomeFirstResponder() const override { return editable_; }
    void touchesEnded(const TouchSet& touches, const Event* event) override;

private:
    AttributedText text_;
    Font font_ = Font::system(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    bool editable_ = true;
    bool selectable_ = true;
    EdgeInsets containerInset_ = kDefaultContainerInset;
    TextAttributes linkAttributes_;
    std::weak_ptr<TextViewDelegate> delegate_;
};

} // namespace platform
