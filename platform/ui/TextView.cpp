/*
 * Keeps one attributed text and derives size, positions and link hits from a layout built afresh
 * on each request. Nothing is cached, so a change of width, inset or alignment shows in the next
 * query, but repeated queries repeat the layout work. Font and colour are both stored as defaults
 * for later text and written over the current text.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Touch.h"

namespace platform {

namespace {

TextAttributes baseAttributes(const Font& font, const Color& color) {
    TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    return a;
}

} // namespace

void TextView::setText(const std::string& text) {
    text_ = AttributedText(text, baseAttributes(font_, textColor_));
    setNeedsLayout();
}

void TextView::setAttributedText(const AttributedText& text) {
    AttributedText stored = AttributedText::fromUtf16(text.units(), baseAttributes(font_, textColor_));
    // The view's font and colour go in first and the runs on top, so a run that sets only a link
    // still has a font and a colour.
    for (const auto& run : text.runs())
        stored.addAttributes(run.range, run.attributes);
    text_ = stored;
    setNeedsLayout();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    TextAttributes a;
    // Only the font is filled in, so colours and links survive, while fonts set on single runs are
    // replaced.
    a.font = font;
    text_.addAttributes({0, text_.length()}, a);
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    TextAttributes a;
    a.foregroundColor = color;
    text_.addAttributes({0, text_.length()}, a);
}

TextLayout TextView::textLayout() const {
    // With the default insets, a view 320 wide leaves 320 - 0 - 0 - 10 = 310 for the text; a very
    // narrow view gets 0.
    const double width = bounds().width() - containerInset_.left - containerInset_.right - 2 * kLinePadding;
    return TextLayout(text_, font_, width > 0 ? width : 0, alignment_);
}

Size TextView::contentSize() const {
    return {bounds().width(), textLayout().usedSize().height + containerInset_.top + containerInset_.bottom};
}

std::size_t TextView::closestPosition(Point point) const {
    // The view's coordinates are the content's: the offset is the origin of the bounds.
    const Point inText{point.x - containerInset_.left - kLinePadding, point.y - containerInset_.top};
    return textLayout().closestPosition(inText);
}

TextAttributes TextView::attributesAt(std::size_t position) const {
    if (text_.length() == 0)
        return {};
    return text_.attributesAt(position > 0 ? position - 1 : 0);
}

void TextView::touchesEnded(const TouchSet& touches, const Event* event) {
    if (editable_ || !selectable_ || touches.empty()) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    const std::size_t position = closestPosition(touches.front()->locationInView(this));
    TextRange range;
    TextAttributes a = text_.attributesAt(position, &range);
    // The closest boundary may lie just past the tapped character. For a link on characters 3 to
    // 7, a tap on the right half of character 7 can give 8, so the character before is tried too.
    if (!a.link && position > 0)
        a = text_.attributesAt(position - 1, &range);
    if (!a.link) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    // The delegate may release the view while answering, and a.link and range must be read from
    // locals after that.
    const auto keep = shared_from_this();
    auto d = delegate();
    if (callOptional(d.get(), &TextViewDelegate::textViewShouldInteractWithURL, *this, *a.link, range)
            .value_or(true))
        Application::shared()->openURL(*a.link);
}

} // namespace platform
