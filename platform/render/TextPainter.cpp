/*
 * Turns ranges of attributed text into one-line pango layouts and paints them in boxes computed
 * elsewhere. A line is built in three steps: its runs become UTF-8 with attributes at byte
 * offsets, the layout is measured and shortened if needed, and the result is aligned and shown.
 * Drawing and width measuring create their layouts in the same way, so their widths are
 * comparable.
 */
#include "platform/render/TextPainter.h"

#include "platform/foundation/Text.h"
#include "platform/render/FontBook.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

struct LayoutDeleter {
    // Pango layouts are reference-counted GObjects, so they are released by unref and not by
    // delete.
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Maps 0..1 to pango's 16-bit range, dropping the fraction: 0.5 becomes 32767. Without the clamp,
// values outside the range would not fit the type.
guint16 channel(double v) {
    return static_cast<guint16>(std::clamp(v, 0.0, 1.0) * 65535.0);
}

// Start and end are byte offsets into the UTF-8 text, end exclusive. The list takes ownership of
// the attribute, so callers must not free it.
void insert(PangoAttrList* list, PangoAttribute* attribute, guint start, guint end) {
    attribute->start_index = start;
    attribute->end_index = end;
    pango_attr_list_insert(list, attribute);
}

PangoUnderline underline(LineStyle style) {
    switch (style) {
    case LineStyle::None:
        return PANGO_UNDERLINE_NONE;
    case LineStyle::Double:
        return PANGO_UNDERLINE_DOUBLE;
    default:
        return PANGO_UNDERLINE_SINGLE;
    }
}

// A layout of one line whose font settings do not depend on the drawing's scale.
LayoutPtr newLayout(cairo_t* cr) {
    LayoutPtr layout(pango_cairo_create_layout(cr));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    // The layout must be told that its context's font options changed, or it may keep using cached
    // results.
    pango_layout_context_changed(layout.get());
    // Keeps line breaks inside the text from starting a second line.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    return layout;
}

} // namespace

Rect TextPainter::drawLine(cairo_t* cr, const AttributedText& text, TextRange range, const TextStyle& style,
                           const Rect& box, TextAlignment alignment, double roomX, double roomWidth) {
    const std::size_t end = std::min(range.end(), text.length());
    // An empty range, or one past the end of the text, draws nothing and reports zero width at the
    // left of the box.
    if (range.location >= end)
        return {box.x(), box.y(), 0, box.height()};

    std::string utf8;
    PangoAttrList* attributes = pango_attr_list_new();
    const std::u16string_view units(text.units());
    for (const auto& run : text.runs()) {
        // The overlap of the run with the requested range: a run over 0..5 and a range over 3..8
        // give 3..5.
        const std::size_t from = std::max(run.range.location, range.location);
        const std::size_t to = std::min(run.range.end(), end);
        if (from >= to)
            continue;
        // Offsets are taken from the growing string because UTF-16 units and UTF-8 bytes differ in
        // number: "é" is one unit but two bytes.
        const auto start = static_cast<guint>(utf8.size());
        utf8 += text::fromUtf16(units.substr(from, to - from));
        const auto stop = static_cast<guint>(utf8.size());

        // A copy, so laying link attributes over it does not alter the text.
        TextAttributes a = run.attributes;
        if (a.link) {
            TextAttributes link = style.linkAttributes;
            if (!link.foregroundColor)
                link.foregroundColor = defaultLinkColor();
            a.mergeFrom(link);
        }
        PangoFontDescription* font = FontBook::describe(a.font.value_or(style.font));
        // The attribute keeps its own copy of the description, so ours is freed straight away.
        insert(attributes, pango_attr_font_desc_new(font), start, stop);
        pango_font_description_free(font);
        const Color fg = a.foregroundColor.value_or(style.color);
        insert(attributes, pango_attr_foreground_new(channel(fg.r), channel(fg.g), channel(fg.b)), start,
               stop);
        // Pango colours carry no alpha, so it is a separate attribute. Pango reads alpha 0 as
        // unset, which would paint clear text opaque; the minimum of 1 keeps it practically
        // invisible.
        insert(attributes, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(fg.a))), start, stop);
        if (a.backgroundColor && a.backgroundColor->a > 0) {
            const Color bg = *a.backgroundColor;
            insert(attributes, pango_attr_background_new(channel(bg.r), channel(bg.g), channel(bg.b)), start,
                   stop);
            insert(attributes, pango_attr_background_alpha_new(std::max<guint16>(1, channel(bg.a))), start,
                   stop);
        }
        if (a.underlineStyle && *a.underlineStyle != LineStyle::None)
            insert(attributes, pango_attr_underline_new(underline(*a.underlineStyle)), start, stop);
        if (a.strikethroughStyle && *a.strikethroughStyle != LineStyle::None)
            insert(attributes, pango_attr_strikethrough_new(TRUE), start, stop);
    }

    LayoutPtr layout = newLayout(cr);
    PangoFontDescription* base = FontBook::describe(style.font);
    pango_layout_set_font_description(layout.get(), base);
    pango_font_description_free(base);
    pango_layout_set_text(layout.get(), utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_attributes(layout.get(), attributes);
    // The layout holds its own reference to the list, so this drops just ours.
    pango_attr_list_unref(attributes);

    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    double width = static_cast<double>(logical.width) / PANGO_SCALE;
    // Half a unit of slack avoids an ellipsis for tiny measuring differences: in a room of 200, a
    // run of 200.4 stays whole and one of 200.6 is shortened. A room width of 0 or less switches
    // off both this and the shift below.
    if (roomWidth > 0 && width > roomWidth + 0.5) {
        pango_layout_set_width(layout.get(), static_cast<int>(roomWidth * PANGO_SCALE));
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
        // Measured again because the ellipsis changes the width that the alignment relies on.
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        width = static_cast<double>(logical.width) / PANGO_SCALE;
    }
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;

    double x = box.x();
    if (alignment == TextAlignment::Center)
        x = box.midX() - width / 2;
    else if (alignment == TextAlignment::Right)
        x = box.maxX() - width;
    // With a room from 10 to 210, a run 150 wide that would start at 80 moves back to 60. The
    // inner max matters when the run slightly exceeds the room: std::clamp requires that its upper
    // bound is not below the lower one.
    if (roomWidth > 0)
        x = std::clamp(x, roomX, std::max(roomX, roomX + roomWidth - width));
    // Centres the real height in the model's line height; a taller run extends equally above and
    // below the box.
    const double y = box.y() + (box.height() - height) / 2;

    cairo_save(cr);
    cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
    // The logical rectangle need not begin at 0 within the layout, so its offset is taken off to
    // make the run start at x.
    cairo_move_to(cr, x - static_cast<double>(logical.x) / PANGO_SCALE, y);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
    return {x, y, width, height};
}

void TextPainter::drawLayout(cairo_t* cr, const AttributedText& text, const TextLayout& layout,
                             const TextStyle& style, Point origin, TextAlignment alignment, double roomX,
                             double roomWidth) {
    for (const auto& line : layout.lines()) {
        const Rect box{origin.x + line.x, origin.y + line.y, line.width, line.height};
        // Layout lines store start and end, while a range takes a start and a length. Alignment
        // happens per line within its own box, but all lines share one room.
        drawLine(cr, text, {line.start, line.end - line.start}, style, box, alignment, roomX, roomWidth);
    }
}

double TextPainter::realWidth(cairo_t* cr, const std::string& text, const Font& font) {
    if (text.empty())
        return 0;
    // Uses the same unhinted settings as drawLine. The width is the logical one, including the
    // advance of spaces, and not the extent of the ink.
    LayoutPtr layout = newLayout(cr);
    PangoFontDescription* d = FontBook::describe(font);
    pango_layout_set_font_description(layout.get(), d);
    pango_font_description_free(d);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

} // namespace platform
