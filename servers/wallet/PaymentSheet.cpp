#include "servers/wallet/PaymentSheet.h"

#include "platform/render/FontBook.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <string>

namespace servers {

namespace {

struct Rgb {
    double r, g, b;
};
constexpr Rgb accent{0x16 / 255.0, 0x77 / 255.0, 0xff / 255.0};
constexpr Rgb accentPressed{0x0e / 255.0, 0x5f / 255.0, 0xd9 / 255.0};
constexpr Rgb ink{0x1f / 255.0, 0x1f / 255.0, 0x1f / 255.0};
constexpr Rgb muted{0x8c / 255.0, 0x8c / 255.0, 0x8c / 255.0};
constexpr Rgb hairline{0xee / 255.0, 0xee / 255.0, 0xee / 255.0};
constexpr Rgb backdrop{0xf2 / 255.0, 0xf3 / 255.0, 0xf5 / 255.0};

constexpr double margin = 16;
constexpr double sheetHeight = 480;
constexpr double rowHeight = 52;

void colour(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedBox(cairo_t* cr, const PaymentSheet::Box& b, double radius, bool bottomCorners = true) {
    const double right = b.x + b.w;
    const double bottom = b.y + b.h;
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - radius, b.y + radius, radius, -M_PI / 2, 0);
    if (bottomCorners) {
        cairo_arc(cr, right - radius, bottom - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, b.x + radius, bottom - radius, radius, M_PI / 2, M_PI);
    } else {
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, b.x, bottom);
    }
    cairo_arc(cr, b.x + radius, b.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

enum class Align { Left, Centre, Right };

// One line of text in the box's height, aligned in its width, ending with "…" when too wide.
void text(cairo_t* cr, const std::string& line, const PaymentSheet::Box& box, double size, bool bold, Rgb c,
          Align align = Align::Left) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, platform::FontBook::family().c_str());
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, line.c_str(), -1);
    pango_layout_set_width(layout, static_cast<int>(box.w * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, align == Align::Left    ? PANGO_ALIGN_LEFT
                                       : align == Align::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_CENTER);
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    colour(cr, c);
    cairo_move_to(cr, box.x, box.y + (box.h - h) / 2);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

void hairlineAt(cairo_t* cr, double x, double y, double w) {
    colour(cr, hairline);
    cairo_rectangle(cr, x, y, w, 1);
    cairo_fill(cr);
}

} // namespace

PaymentSheet::Layout PaymentSheet::layout() {
    Layout l{};
    l.sheet = {0, height - sheetHeight, width, sheetHeight};
    l.close = {8, l.sheet.y + 8, 40, 40};
    l.pay = {margin, height - 48 - 56 - 24, width - 2 * margin, 48};
    l.cancel = {margin, l.pay.y + l.pay.h + 8, width - 2 * margin, 48};
    return l;
}

void PaymentSheet::draw(cairo_t* cr, const WalletOrder& order, bool payPressed) {
    const Layout l = layout();
    // The app behind, dimmed.
    colour(cr, backdrop);
    cairo_paint(cr);
    colour(cr, accent);
    cairo_rectangle(cr, 0, 0, width, 64);
    cairo_fill(cr);
    text(cr, "钱包", {margin, 20, width - 2 * margin, 36}, 18, true, {1, 1, 1}, Align::Centre);
    // Placeholder cards of the wallet's home screen.
    for (int i = 0; i < 2; ++i) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        roundedBox(cr, {margin, 80.0 + i * 96, width - 2 * margin, 80}, 12);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_paint(cr);

    // The sheet.
    cairo_set_source_rgb(cr, 1, 1, 1);
    roundedBox(cr, l.sheet, 16, false);
    cairo_fill(cr);
    const double top = l.sheet.y;
    // Grab handle.
    colour(cr, hairline);
    roundedBox(cr, {width / 2.0 - 18, top + 6, 36, 4}, 2);
    cairo_fill(cr);
    // Close mark.
    colour(cr, muted);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double cx = l.close.x + l.close.w / 2;
    const double cy = l.close.y + l.close.h / 2;
    cairo_move_to(cr, cx - 7, cy - 7);
    cairo_line_to(cr, cx + 7, cy + 7);
    cairo_move_to(cr, cx + 7, cy - 7);
    cairo_line_to(cr, cx - 7, cy + 7);
    cairo_stroke(cr);
    text(cr, "确认付款", {56, top + 8, width - 112, 40}, 17, true, ink, Align::Centre);
    hairlineAt(cr, 0, top + 56, width);

    // Amount.
    text(cr, "¥ " + order.amount, {margin, top + 72, width - 2 * margin, 64}, 40, true, ink, Align::Centre);
    text(cr, "付款金额", {margin, top + 136, width - 2 * margin, 20}, 13, false, muted, Align::Centre);

    // Order rows.
    const struct {
        const char* label;
        std::string value;
    } rows[] = {{"订单信息", order.subject}, {"商户订单号", order.tradeNumber}, {"付款方式", "钱包余额"}};
    double y = top + 168;
    hairlineAt(cr, margin, y, width - 2 * margin);
    for (const auto& row : rows) {
        text(cr, row.label, {margin, y, 96, rowHeight}, 15, false, muted);
        text(cr, row.value, {margin + 104, y, width - 2 * margin - 104, rowHeight}, 15, false, ink,
             Align::Right);
        y += rowHeight;
        hairlineAt(cr, margin, y, width - 2 * margin);
    }

    // Buttons: one strong, one quiet.
    colour(cr, payPressed ? accentPressed : accent);
    roundedBox(cr, l.pay, 8);
    cairo_fill(cr);
    text(cr, "支付", l.pay, 17, true, {1, 1, 1}, Align::Centre);
    text(cr, "取消", l.cancel, 16, false, muted, Align::Centre);
}

PaymentSheet::PaymentSheet(WalletOrder order, std::function<void(Choice)> done)
    : order_(std::move(order)), done_(std::move(done)) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(window_);
    gtk_window_set_title(GTK_WINDOW(window_), "钱包 - 确认付款");
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_widget_set_size_request(window_, width, height);
    canvas_ = gtk_drawing_area_new();
    gtk_widget_set_size_request(canvas_, width, height);
    gtk_widget_add_events(canvas_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    gtk_container_add(GTK_CONTAINER(window_), canvas_);
    g_signal_connect(canvas_, "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(canvas_, "button-press-event", G_CALLBACK(onPress), this);
    g_signal_connect(canvas_, "button-release-event", G_CALLBACK(onRelease), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
}

PaymentSheet::~PaymentSheet() {
    g_signal_handlers_disconnect_by_data(canvas_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
}

void PaymentSheet::show() {
    gtk_widget_show_all(window_);
}

void PaymentSheet::choose(Choice choice) {
    if (chosen_)
        return;
    chosen_ = true;
    gtk_widget_hide(window_);
    if (done_)
        done_(choice);
}

gboolean PaymentSheet::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    auto* sheet = static_cast<PaymentSheet*>(self);
    draw(cr, sheet->order_, sheet->payPressed_);
    return TRUE;
}

gboolean PaymentSheet::onPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* sheet = static_cast<PaymentSheet*>(self);
    if (event->button != 1)
        return TRUE;
    const Layout l = layout();
    sheet->payPressed_ = l.pay.contains(event->x, event->y);
    sheet->cancelPressed_ = l.cancel.contains(event->x, event->y) || l.close.contains(event->x, event->y);
    gtk_widget_queue_draw(sheet->canvas_);
    return TRUE;
}

gboolean PaymentSheet::onRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* sheet = static_cast<PaymentSheet*>(self);
    if (event->button != 1)
        return TRUE;
    const Layout l = layout();
    const bool pay = sheet->payPressed_ && l.pay.contains(event->x, event->y);
    const bool cancel = sheet->cancelPressed_ &&
                        (l.cancel.contains(event->x, event->y) || l.close.contains(event->x, event->y));
    sheet->payPressed_ = sheet->cancelPressed_ = false;
    gtk_widget_queue_draw(sheet->canvas_);
    if (pay)
        sheet->choose(Choice::Pay);
    else if (cancel)
        sheet->choose(Choice::Cancel);
    return TRUE;
}

gboolean PaymentSheet::onKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* sheet = static_cast<PaymentSheet*>(self);
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
        sheet->choose(Choice::Pay);
        return TRUE;
    }
    if (event->keyval == GDK_KEY_Escape) {
        sheet->choose(Choice::Cancel);
        return TRUE;
    }
    return FALSE;
}

gboolean PaymentSheet::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<PaymentSheet*>(self)->choose(Choice::Cancel);
    return TRUE;
}

} // namespace servers
