#pragma once
// Draws lines of attributed text with pango where the metrics model put them. The model decides
// the lines, their boxes and their order; the real glyph run of a line is placed in its box by
// the alignment and, when it is wider than the room the view has, ellipsized at the end.

#include "platform/gfx/AttributedText.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/TextLayout.h"

#include <cairo.h>

#include <optional>

namespace platform {

struct TextStyle {
    Font font;                     // under characters without a font
    Color color = Color::black();  // under characters without a colour
    TextAttributes linkAttributes; // laid over link ranges (colour and underline)
};

class TextPainter {
public:
    // The colour of links that no attributes colour.
    static Color defaultLinkColor() { return Color::rgba(0, 0.478, 1, 1); }

    // Draws the units `range` of `text` as one line. `box` is the model's line box; `room` is the
    // horizontal extent the line may use (the view's text area): a run wider than the box moves to
    // stay inside the room, a run wider than the room is ellipsized to it. Returns the rectangle
    // the run took.
    static Rect drawLine(cairo_t* cr, const AttributedText& text, TextRange range, const TextStyle& style,
                         const Rect& box, TextAlignment alignment, double roomX, double roomWidth);

    // Draws a whole layout whose (0, 0) lies at `origin`, each line in its model box.
    static void drawLayout(cairo_t* cr, const AttributedText& text, const TextLayout& layout,
                           const TextStyle& style, Point origin, TextAlignment alignment, double roomX,
                           double roomWidth);

    // The width of the real glyph run of a UTF-8 text in one font.
    static double realWidth(cairo_t* cr, const std::string& text, const Font& font);
};

} // namespace platform
