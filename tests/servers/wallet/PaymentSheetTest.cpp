// The wallet stand-in's payment sheet in a real GTK window (scripts/with-xvfb): what it shows, and
// that a click on "支付", the close mark or Return makes the choice once.

#include "servers/wallet/PaymentSheet.h"

#include "platform/testkit/DisplayLock.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/render/Gallery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// GTK and the libraries under it keep process-lifetime caches that the leak checker reports at
// exit; none of them is ours to free.
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libdbus-1.so\n";
}

namespace {

using namespace servers;
using platform::testkit::RunningProgram;

WalletOrder order() {
    return WalletOrder{"1001", "PV202612190001", "6.00", "60钻石 礼包"};
}

class PaymentSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr))
            GTEST_SKIP() << "needs a display (scripts/with-xvfb)";
        display = std::make_unique<platform::testkit::DisplayLock>();
        sheet =
            std::make_unique<PaymentSheet>(order(), [this](PaymentSheet::Choice c) { choices.push_back(c); });
        sheet->show();
        ASSERT_TRUE(RunningProgram::runUntil([&] { return gtk_widget_get_mapped(sheet->canvas()); }));
    }

    // A press and a release at a point of the sheet, as GTK hands them to the canvas.
    void click(double x, double y) {
        for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(sheet->canvas())));
            event->button.button = 1;
            event->button.x = x;
            event->button.y = y;
            event->button.send_event = TRUE;
            gdk_event_set_device(
                event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
            gtk_main_do_event(event);
            gdk_event_free(event);
        }
    }
    static void centreOf(const PaymentSheet::Box& b, double& x, double& y) {
        x = b.x + b.w / 2;
        y = b.y + b.h / 2;
    }

    // The window as it is drawn now, into the gallery when it is on.
    void capture(const std::string& name) {
        if (!platform::testkit::Gallery::enabled())
            return;
        const double scale = platform::testkit::Gallery::kScale;
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(PaymentSheet::width * scale),
                                       static_cast<int>(PaymentSheet::height * scale));
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        gtk_widget_draw(sheet->window(), cr);
        cairo_destroy(cr);
        const char* folder = std::getenv(platform::testkit::Gallery::kFolderVariable);
        const std::string path =
            std::string(folder ? folder : ".") + "/" + platform::testkit::Gallery::fileName(name);
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
        cairo_surface_destroy(surface);
    }

    std::unique_ptr<platform::testkit::DisplayLock> display;
    std::unique_ptr<PaymentSheet> sheet;
    std::vector<PaymentSheet::Choice> choices;
};

TEST_F(PaymentSheetTest, TheSheetShowsTheOrderAndAClickOnPayPaysOnce) {
    // The sheet's picture: the amount in the accent-free ink, the pay button in the accent blue.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, PaymentSheet::width, PaymentSheet::height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(sheet->window(), cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto layout = PaymentSheet::layout();
    auto pixel = [&](double x, double y) {
        const auto* row = cairo_image_surface_get_data(surface) +
                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(x)] & 0xffffff;
    };
    EXPECT_EQ(pixel(layout.pay.x + 4, layout.pay.y + layout.pay.h / 2), 0x1677ffu)
        << "the pay button is blue";
    EXPECT_EQ(pixel(layout.sheet.x + 4, layout.sheet.y + 60), 0xffffffu) << "the sheet is white";
    cairo_surface_destroy(surface);
    capture("wallet-payment-sheet");

    double x = 0;
    double y = 0;
    centreOf(layout.pay, x, y);
    click(x, 10); // the dimmed app above the sheet takes no choice
    click(x, y);
    click(x, y);
    EXPECT_EQ(choices, std::vector<PaymentSheet::Choice>{PaymentSheet::Choice::Pay});
    EXPECT_FALSE(gtk_widget_get_visible(sheet->window()));
}

TEST_F(PaymentSheetTest, TheCloseMarkCancelsAndReturnPays) {
    double x = 0;
    double y = 0;
    centreOf(PaymentSheet::layout().close, x, y);
    click(x, y);
    EXPECT_EQ(choices, std::vector<PaymentSheet::Choice>{PaymentSheet::Choice::Cancel});

    choices.clear();
    sheet = std::make_unique<PaymentSheet>(order(), [this](PaymentSheet::Choice c) { choices.push_back(c); });
    sheet->show();
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(sheet->window())));
    key->key.keyval = GDK_KEY_Return;
    gtk_main_do_event(key);
    gdk_event_free(key);
    EXPECT_EQ(choices, std::vector<PaymentSheet::Choice>{PaymentSheet::Choice::Pay});
}

} // namespace
