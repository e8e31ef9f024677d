#pragma once
// A label: text (plain or attributed) measured with the text-metrics model. Labels take no
// touches by default. numberOfLines 1 measures one line without wrapping; 0 wraps at the width it
// is given (any number of lines); N wraps and keeps the first N lines.

#include "platform/gfx/AttributedText.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace platform {

class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    std::string_view className() const override { return "Label"; }

    std::string text() const;
    // Plain text replaces any attributed text.
    void setText(const std::string& text);
    const std::optional<AttributedText>& attributedText() const { return attributed_; }
    void setAttributedText(const std::optional<AttributedText>& text);

    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines) { lines_ = lines; }

    // The text with the label's font and colour under any attributes it carries.
    AttributedText displayedText() const;
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;

private:
    std::string text_;
    std::optional<AttributedText> attributed_;
    Font font_ = Font::system(Font::kDefaultSize);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    int lines_ = 1;
};

} // namespace platform
