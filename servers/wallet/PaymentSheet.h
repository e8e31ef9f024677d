#pragma once
// The wallet stand-in's window: a phone-sized screen with a payment sheet over the dimmed app, as a
// mobile wallet shows it. The sheet names the order (amount, subject, order number, payer) and
// offers one strong "支付" button and a quiet "取消"; the close mark, Escape and closing the window
// cancel too, Return pays. Drawn with cairo and pango in the CJK font the layer uses.
//
// Main thread; GTK must be started.

#include "servers/wallet/WalletOrder.h"

#include <gtk/gtk.h>

#include <functional>

namespace servers {

class PaymentSheet {
public:
    enum class Choice { Pay, Cancel };
    static constexpr int width = 375;
    static constexpr int height = 667;

    struct Box {
        double x, y, w, h;
        bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };
    struct Layout {
        Box sheet, close, pay, cancel;
    };
    static Layout layout();
    // Draws the whole window's picture (width x height points).
    static void draw(cairo_t* cr, const WalletOrder& order, bool payPressed = false);

    // `done` is called once, with the first choice made.
    PaymentSheet(WalletOrder order, std::function<void(Choice)> done);
    ~PaymentSheet();
    PaymentSheet(const PaymentSheet&) = delete;
    PaymentSheet& operator=(const PaymentSheet&) = delete;

    void show();
    GtkWidget* window() const { return window_; }
    GtkWidget* canvas() const { return canvas_; }

private:
    void choose(Choice choice);
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onRelease(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);

    WalletOrder order_;
    std::function<void(Choice)> done_;
    GtkWidget* window_ = nullptr;
    GtkWidget* canvas_ = nullptr;
    bool payPressed_ = false;
    bool cancelPressed_ = false;
    bool chosen_ = false;
};

} // namespace servers
