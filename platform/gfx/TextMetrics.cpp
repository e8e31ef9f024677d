/*
 * Gives widths to code points and sizes to whole texts. measure() builds a TextLayout, which calls
 * back into advance(), isWide() and lineHeight(), so measured sizes and laid-out lines agree.
 * width() skips the layout and just adds up advances.
 */
#include "platform/gfx/TextMetrics.h"

#include "platform/foundation/Text.h"
#include "platform/gfx/AttributedText.h"
#include "platform/gfx/TextLayout.h"

namespace platform {

// The answer sets the advance and also where TextLayout may break a line, so a changed range moves
// both.
bool TextMetrics::isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||   // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303E) ||   // CJK radicals, punctuation
           (c >= 0x3041 && c <= 0x33FF) ||   // kana, CJK compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||   // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // CJK unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||   // Yi
           (c >= 0xAC00 && c <= 0xD7A3) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||   // full-width signs
           (c >= 0x1F300 && c <= 0x1FAFF) || // emoji
           (c >= 0x20000 && c <= 0x3FFFD);   // CJK extensions B and later
}

double TextMetrics::advance(char32_t c, const Font& font) {
    if (c == U'\n' || c == U'\r')
        return 0;
    // A narrow character in a bold font of size 20 gives 0.5 x 20 x 1.1 = 11.
    const double factor = isWide(c) ? kWideAdvance : kNarrowAdvance;
    return factor * font.size() * (font.isBold() ? kBoldFactor : 1.0);
}

Size TextMetrics::measure(std::string_view text, const Font& font, double maxWidth, double lineSpacing) {
    TextAttributes attributes;
    attributes.font = font;
    // Without a paragraph style the layout takes the spacing as 0, so none is needed here.
    if (lineSpacing != 0)
        attributes.paragraphStyle = ParagraphStyle{lineSpacing};
    const TextLayout layout(AttributedText(text, attributes), font, maxWidth);
    return layout.usedSize();
}

double TextMetrics::width(std::string_view text, const Font& font) {
    const std::u16string units = text::toUtf16(text);
    double w = 0;
    // Steps by whole code points, so a surrogate pair counts once. Unlike measure(), spaces at the
    // end count, and the parts around a "\n" add up as one line.
    for (std::size_t i = 0; i < units.size();) {
        std::size_t length = 1;
        w += advance(codePointAt(units, i, length), font);
        i += length;
    }
    return w;
}

} // namespace platform
