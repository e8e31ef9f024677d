/*
 * Draws the content of a single view with cairo. drawContent tests the view's run-time type and
 * passes the first match to one helper, so control goes one level down and nothing is kept between
 * calls. The helpers for labels, fields and text views lay the text out or take the view's own
 * layout, work out a box for it, and leave the glyphs to TextPainter. Helpers that change the clip
 * or line settings do so between cairo_save and cairo_restore, so the caller's context survives
 * them. The time argument matters to the spinner alone.
 */
#include "platform/render/ViewPainter.h"

#include "platform/foundation/Text.h"
#include "platform/gfx/TextMetrics.h"
#include "platform/render/ImageSurfaces.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Space kept at the left and right of the text in a field with a border; a borderless field uses
// 0.
constexpr double kFieldPadding = 7;
// Width of the slot kept for the clear button; the disc drawn in it is smaller, 15 across.
constexpr double kClearButtonSize = 19;
// Counted on both sides of the slot, so a shown button takes 19 + 2 * 5 = 29 from the text's
// width.
constexpr double kClearButtonMargin = 5;
const Color kCaretColor = Color::rgba(0, 0.478, 1, 1);

// Leaves its colour set as the context's source, which is why callers wrap it in cairo_save and
// cairo_restore.
void fillRect(cairo_t* cr, const Rect& r, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
}

// Fit takes the smaller of the two ratios, fill the larger, and the remaining modes keep the
// image's own size. A 200x100 image in 100x100 bounds has ratios 0.5 and 1: fit gives 100x50
// placed 25 down, fill gives 200x100 starting 50 left of the bounds.
void drawImage(cairo_t* cr, const Image& image, const Rect& bounds, ContentMode mode) {
    const Size size = image.size();
    Rect target = bounds;
    // An image with a zero side skips the scaling, which would divide by zero, and keeps the
    // bounds as its target.
    if (mode != ContentMode::ScaleToFill && size.width > 0 && size.height > 0) {
        double scale = 1;
        if (mode == ContentMode::ScaleAspectFit)
            scale = std::min(bounds.width() / size.width, bounds.height() / size.height);
        else if (mode == ContentMode::ScaleAspectFill)
            scale = std::max(bounds.width() / size.width, bounds.height() / size.height);
        const double w = size.width * scale;
        const double h = size.height * scale;
        target = {bounds.midX() - w / 2, bounds.midY() - h / 2, w, h};
    }
    // Fill and centre can reach past the bounds, so they need the clip; a fitted or stretched
    // image stays inside.
    if (mode == ContentMode::ScaleAspectFill || mode == ContentMode::Center) {
        cairo_save(cr);
        cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
        cairo_clip(cr);
        ImageSurfaces::draw(cr, image, target);
        cairo_restore(cr);
        return;
    }
    ImageSurfaces::draw(cr, image, target);
}

// The layout is always made left-aligned; the label's real alignment is applied line by line
// below, once the measured widths are known.
void drawLabel(cairo_t* cr, const Label& label, const Rect& bounds) {
    const AttributedText text = label.displayedText();
    if (text.length() == 0)
        return;
    const int lines = label.numberOfLines();
    // Only a count of exactly 1 turns wrapping off. That line is laid out at unbounded width and
    // is limited when drawn, by the room passed to drawLine.
    const bool wraps = lines != 1;
    const TextLayout layout(text, label.font(), wraps ? bounds.width() : kUnbounded, TextAlignment::Left,
                            lines < 0 ? 0 : lines);
    // The lines that fit the height (always the first), centred vertically as a block.
    std::size_t shown = 0;
    double height = 0;
    for (const auto& line : layout.lines()) {
        if (shown > 0 && line.y + line.height > bounds.height() + 0.5)
            break;
        height = line.y + line.height;
        ++shown;
    }
    // A first line taller than the bounds gives a negative offset, so it sticks out equally above
    // and below.
    const double top = bounds.y() + (bounds.height() - height) / 2;
    TextStyle style{label.font(), label.textColor(), {}};
    style.linkAttributes.underlineStyle = LineStyle::Single;
    const TextAlignment alignment = label.textAlignment();
    // A button sizes its title label to the measured width of the text, and the drawn glyphs can
    // come out a little wider: a one-line title may use the button's whole width before it is cut.
    double roomX = bounds.x();
    double roomWidth = bounds.width();
    if (const auto* button = dynamic_cast<const Button*>(label.superview().get()); button && !wraps) {
        // The button's left edge in the label's coordinates: a label at x 30 in a button 100 wide
        // gets room from -30 to 70.
        roomX = bounds.x() - label.frame().x();
        roomWidth = std::max(roomWidth, button->bounds().width());
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& line = layout.lines()[i];
        // Left alignment, and any value other than centre or right, keeps 0.
        double x = 0;
        if (alignment == TextAlignment::Center)
            x = (bounds.width() - line.width) / 2;
        else if (alignment == TextAlignment::Right)
            x = bounds.width() - line.width;
        const Rect box{bounds.x() + x, top + line.y, line.width, line.height};
        TextPainter::drawLine(cr, text, {line.start, line.end - line.start}, style, box, alignment, roomX,
                              roomWidth);
    }
}

void drawFieldBorder(cairo_t* cr, const TextField& field, const Rect& bounds) {
    const BorderStyle border = field.borderStyle();
    if (border == BorderStyle::None)
        return;
    cairo_save(cr);
    // A stroke 1 wide reaches 0.5 to each side of its path, so this inset keeps the whole border
    // inside the bounds.
    const Rect r = bounds.insetBy(0.5, 0.5);
    if (border == BorderStyle::RoundedRect) {
        // Half the shorter side is the upper limit, so that the corner arcs of a very small field
        // do not overlap: a side of 6 gives a radius of 3.
        const double radius = std::min(5.0, std::min(r.width(), r.height()) / 2);
        // Starts the path afresh; otherwise cairo_arc would join the context's current point to
        // the first corner. The arcs run clockwise from the top right, cairo adds the straight
        // sides between them, and closing the path draws the top edge.
        cairo_new_sub_path(cr);
        cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -std::numbers::pi / 2, 0);
        cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, std::numbers::pi / 2);
        cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, std::numbers::pi,
                  3 * std::numbers::pi / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        // Keeps the path, which the shared stroke below needs for the outline.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.8, 0.8, 0.8, 1);
    } else {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        // Black for the plain line style, mid grey for whichever style is left.
        const double gray = border == BorderStyle::Line ? 0 : 0.5;
        cairo_set_source_rgba(cr, gray, gray, gray, 1);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawClearButton(cairo_t* cr, const Rect& bounds) {
    // The centre of the slot: in a field 200 wide, 200 - 5 - 9.5 = 185.5, so the disc covers 178
    // to 193.
    const double cx = bounds.maxX() - kClearButtonMargin - kClearButtonSize / 2;
    const double cy = bounds.midY();
    const double r = 7.5;
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0.7, 0.7, 0.7, 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, cx - 3, cy - 3);
    cairo_line_to(cr, cx + 3, cy + 3);
    cairo_move_to(cr, cx + 3, cy - 3);
    cairo_line_to(cr, cx - 3, cy + 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws the border first, then the clear button, then the text or placeholder, and the caret last,
// on top of them.
void drawTextField(cairo_t* cr, const TextField& field, const Rect& bounds) {
    drawFieldBorder(cr, field, bounds);
    const double padding = field.borderStyle() == BorderStyle::None ? 0 : kFieldPadding;
    Rect area = bounds.inset({0, padding, 0, padding});
    if (field.isClearButtonShown()) {
        // The button's slot takes the place of the right padding: a bordered field 200 wide leaves
        // 200 - 7 - 19 - 10 = 164, so the text runs from 7 to 171. A field too narrow for this
        // gets width 0, not a negative one.
        area.size.width = std::max(0.0, bounds.width() - padding - kClearButtonSize - 2 * kClearButtonMargin);
        drawClearButton(cr, bounds);
    }

    const bool empty = field.text().empty();
    AttributedText shown;
    if (!empty) {
        std::string text = field.text();
        if (field.isSecureTextEntry()) {
            text.clear();
            // The number of bullets comes from AttributedText's length, not from the byte size of
            // the string, which differs for multi-byte characters.
            for (std::size_t i = 0, n = AttributedText(field.text()).length(); i < n; ++i)
                text += "\u2022";
        }
        TextAttributes a;
        a.font = field.font();
        a.foregroundColor = field.textColor();
        shown = AttributedText(text, a);
    } else if (field.attributedPlaceholder()) {
        // Wins over the plain placeholder and keeps its own attributes. With neither set, the text
        // stays empty and at most the caret is drawn.
        shown = *field.attributedPlaceholder();
    } else if (!field.placeholder().empty()) {
        TextAttributes a;
        a.font = field.font();
        a.foregroundColor = Color::white(ViewPainter::kPlaceholderGray, 1);
        shown = AttributedText(field.placeholder(), a);
    }

    const TextAlignment alignment = field.textAlignment();
    // A field never wraps: long text stays on one line and is limited by the drawing room and the
    // clip below.
    const TextLayout layout(shown, field.font(), kUnbounded, TextAlignment::Left, 1);
    // Also the caret's height, and the height of the box when the layout has no line.
    const double lineHeight = TextMetrics::lineHeight(field.font());
    double width = 0;
    double height = lineHeight;
    if (!layout.lines().empty()) {
        width = layout.lines().front().width;
        height = layout.lines().front().height;
    }
    // For an area from 7 to 171 and text 40 wide, centring gives x = 89 - 20 = 69 and right
    // alignment gives 131. Without text the width is 0, so the caret stands at the middle or the
    // right edge.
    double x = area.x();
    if (alignment == TextAlignment::Center)
        x = area.midX() - width / 2;
    else if (alignment == TextAlignment::Right)
        x = area.maxX() - width;
    const Rect box{x, area.midY() - height / 2, width, height};
    Rect drawn{box.x(), box.y(), 0, height};
    if (!layout.lines().empty()) {
        const auto& line = layout.lines().front();
        cairo_save(cr);
        // Keeps long text out of the padding and away from the clear button.
        cairo_rectangle(cr, area.x(), bounds.y(), area.width(), bounds.height());
        cairo_clip(cr);
        drawn = TextPainter::drawLine(cr, shown, {line.start, line.end - line.start},
                                      {field.font(), field.textColor(), {}}, box, alignment, area.x(),
                                      area.width());
        cairo_restore(cr);
    }

    if (field.isFirstResponder()) {
        // With no text the caret stands where the placeholder starts. Otherwise it follows the end
        // of the drawn text, but no further than 1 before the area's right edge, so it stays
        // visible when the text is too long. It is drawn after the clip is undone, since its width
        // of 2 may pass that edge by 1.
        const double caretX = empty ? box.x() : std::min(drawn.maxX(), area.maxX() - 1);
        cairo_save(cr);
        fillRect(cr, {caretX, area.midY() - lineHeight / 2, 2, lineHeight}, kCaretColor);
        cairo_restore(cr);
    }
}

// The lines come from the view's own layout and are not measured again here.
void drawTextView(cairo_t* cr, const TextView& view, const Rect& bounds) {
    const AttributedText& text = view.attributedText();
    if (text.length() == 0)
        return;
    const EdgeInsets inset = view.textContainerInset();
    // Content coordinates: the bounds' origin (the content offset) already moved them.
    const Point origin{inset.left + TextView::kLinePadding, inset.top};
    // The line padding counts on both sides, like the insets, so this is the width left for the
    // glyphs.
    const double roomWidth = bounds.width() - inset.left - inset.right - 2 * TextView::kLinePadding;
    cairo_save(cr);
    // The bounds move with scrolling while the text's origin does not: at a content offset of 100
    // the clip starts at y 100 and hides the first 100 units of content.
    cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    cairo_clip(cr);
    TextPainter::drawLayout(cr, text, view.textLayout(),
                            {view.font(), view.textColor(), view.linkTextAttributes()}, origin,
                            view.textAlignment(), origin.x, roomWidth);
    cairo_restore(cr);
}

void drawActivityIndicator(cairo_t* cr, const ActivityIndicator& indicator, const Rect& bounds, double time) {
    const double size = indicator.style() == ActivityIndicator::Style::WhiteLarge ? 37 : 20;
    // A colour set on the indicator wins over the one its style implies.
    const Color color = indicator.color().value_or(
        indicator.style() == ActivityIndicator::Style::Gray ? Color::gray() : Color::white());
    // At 2.3 seconds, 2.3 * 12 = 27.6 rounds down to 27, and 27 modulo 12 lights spoke 3. The
    // modulo is taken before the cast, so a long running time cannot overflow the int.
    constexpr int kSpokes = 12;
    // One turn a second while animating; a stopped (but shown) indicator stands still.
    const int lit = indicator.isAnimating()
                        ? static_cast<int>(std::fmod(std::floor(std::max(0.0, time) * kSpokes), kSpokes))
                        : 0;
    const double cx = bounds.midX();
    const double cy = bounds.midY();
    cairo_save(cr);
    // Half this width is the round cap's reach. At size 20 a spoke ends 9 from the centre and its
    // cap adds 1, which is exactly half the size.
    cairo_set_line_width(cr, size / 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < kSpokes; ++k) {
        // The quarter turn back makes spoke 0 point up; the angles then grow clockwise, as y runs
        // downwards.
        const double angle = 2 * std::numbers::pi * k / kSpokes - std::numbers::pi / 2;
        // In C++ the remainder of a negative number is negative or zero, hence the added kSpokes.
        // With spoke 3 lit, spoke 2 has age 1, while spoke 4 gives -1 and so age 11, the dimmest.
        const int age = ((lit - k) % kSpokes + kSpokes) % kSpokes; // 0: the brightest
        // Falls evenly from 1 at age 0 to 0.25 at age 11.
        const double alpha = 1.0 - 0.75 * age / (kSpokes - 1);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a * alpha);
        cairo_move_to(cr, cx + std::cos(angle) * size * 0.25, cy + std::sin(angle) * size * 0.25);
        cairo_line_to(cr, cx + std::cos(angle) * size * 0.45, cy + std::sin(angle) * size * 0.45);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Lays a translucent tint over whatever is already painted; the pixels beneath are not read.
void drawBlur(cairo_t* cr, const BlurView& blur, const Rect& bounds) {
    // Stays in force for every style other than the two light ones.
    Color tint = Color::rgba(0.11, 0.11, 0.11, 0.73);
    if (blur.style() == BlurView::Style::Light)
        tint = Color::white(1, 0.6);
    else if (blur.style() == BlurView::Style::ExtraLight)
        tint = Color::white(0.97, 0.8);
    cairo_save(cr);
    fillRect(cr, bounds, tint);
    cairo_restore(cr);
}

// Here y is the lower edge: at y 44 the line fills 43.5 to 44, so a line at the foot of the bounds
// stays inside them.
void hairline(cairo_t* cr, double x0, double x1, double y, const Color& color) {
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_rectangle(cr, x0, y - 0.5, x1 - x0, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A bar without a tint has the platform's light bar; every bar has a hairline at its foot.
void drawNavigationBar(cairo_t* cr, const NavigationBar& bar, const Rect& bounds) {
    // Content is painted above the view's background, so filling here would hide a colour set on
    // the bar.
    if (!bar.backgroundColor()) {
        cairo_save(cr);
        fillRect(cr, bounds, Color::white(0.97, 1));
        cairo_restore(cr);
    }
    hairline(cr, bounds.minX(), bounds.maxX(), bounds.maxY(), Color::white(0, 0.3));
}

// A selected or highlighted cell shows the selection grey; the table's single-line separators run
// under each cell from the text inset to the right edge.
void drawTableCell(cairo_t* cr, const TableViewCell& cell, const Rect& bounds) {
    // Painted before the separator, which would otherwise be covered.
    if ((cell.isSelected() || cell.isHighlighted()) &&
        cell.selectionStyle() != TableViewCellSelectionStyle::None) {
        cairo_save(cr);
        fillRect(cr, bounds, Color::white(0.85, 1));
        cairo_restore(cr);
    }
    // A cell without a table has no separator style to follow and draws no line.
    const auto table = cell.tableView();
    if (table && table->separatorStyle() == TableViewSeparatorStyle::SingleLine)
        hairline(cr, bounds.minX() + TableViewCell::kTextInset, bounds.maxX(), bounds.maxY(),
                 Color::white(0.78, 1));
}

} // namespace

// The first matching type wins, so a class derived from one tested here draws as that base, and a
// new case for such a class must stand before its base's. A view that matches nothing draws
// nothing.
void ViewPainter::drawContent(cairo_t* cr, const View& view, const Rect& bounds, double time) {
    if (const auto* button = dynamic_cast<const Button*>(&view)) {
        // The background image takes the full bounds; the button's content mode is not consulted.
        if (const auto background = button->currentBackgroundImage())
            ImageSurfaces::draw(cr, *background, bounds);
    } else if (const auto* imageView = dynamic_cast<const ImageView*>(&view)) {
        if (imageView->image())
            drawImage(cr, *imageView->image(), bounds, imageView->contentMode());
    } else if (const auto* label = dynamic_cast<const Label*>(&view)) {
        drawLabel(cr, *label, bounds);
    } else if (const auto* field = dynamic_cast<const TextField*>(&view)) {
        drawTextField(cr, *field, bounds);
    } else if (const auto* textView = dynamic_cast<const TextView*>(&view)) {
        drawTextView(cr, *textView, bounds);
    } else if (const auto* indicator = dynamic_cast<const ActivityIndicator*>(&view)) {
        drawActivityIndicator(cr, *indicator, bounds, time);
    } else if (const auto* blur = dynamic_cast<const BlurView*>(&view)) {
        drawBlur(cr, *blur, bounds);
    } else if (const auto* bar = dynamic_cast<const NavigationBar*>(&view)) {
        drawNavigationBar(cr, *bar, bounds);
    } else if (const auto* cell = dynamic_cast<const TableViewCell*>(&view)) {
        drawTableCell(cr, *cell, bounds);
    }
}

} // namespace platform
