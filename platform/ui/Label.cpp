/*
 * Holds a text in plain or attributed form and measures it by building the displayed text and
 * laying it out. Both setters keep text_ and attributed_ in step and ask for layout.
 */
#include "platform/ui/Label.h"

#include "platform/gfx/TextLayout.h"

namespace platform {

Label::Label() {
    setUserInteractionEnabled(false);
}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

std::string Label::text() const {
    return attributed_ ? attributed_->text() : text_;
}

void Label::setText(const std::string& text) {
    text_ = text;
    attributed_.reset();
    setNeedsLayout();
}

void Label::setAttributedText(const std::optional<AttributedText>& text) {
    attributed_ = text;
    text_ = text ? text->text() : std::string();
    setNeedsLayout();
}

AttributedText Label::displayedText() const {
    TextAttributes base;
    base.font = font_;
    base.foregroundColor = textColor_;
    if (!attributed_)
        return AttributedText(text_, base);
    // The label's font and colour cover the whole text first; the runs are added afterwards, so
    // their attributes win where both set one.
    AttributedText shown = AttributedText::fromUtf16(attributed_->units(), base);
    for (const auto& run : attributed_->runs())
        shown.addAttributes(run.range, run.attributes);
    return shown;
}

Size Label::sizeThatFits(Size size) const {
    // A width of 0 means no limit, which intrinsicContentSize relies on. At width 200, 3 lines
    // wrap at 200, while 1 line is measured unbounded and may come out wider than 200.
    const bool wraps = lines_ != 1 && size.width > 0;
    const TextLayout layout(displayedText(), font_, wraps ? size.width : kUnbounded, TextAlignment::Left,
                            lines_ < 0 ? 0 : lines_);
    return layout.usedSize();
}

Size Label::intrinsicContentSize() const {
    return sizeThatFits({0, 0});
}

} // namespace platform
