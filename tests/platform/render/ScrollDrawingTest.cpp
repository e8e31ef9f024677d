// A scrolled scroll view draws its content moved by the offset, clipped to its bounds.

#include "RenderFixture.h"

#include "platform/testkit/render/Gallery.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <string>

using namespace platform;
using platform::testkit::Gallery;

namespace {

const Color kPage = Color::white(0.94, 1);
const Color kAccent = Color::rgba(1, 0.45, 0.1);
const Color kIconBlue = Color::rgba(0.16, 0.5, 0.95);
const Color kMarked = Color::rgba(0.1, 0.7, 0.3); // the icon of the row the test looks for

constexpr double kRowHeight = 64;
constexpr double kRows = 12;
constexpr int kMarkedRow = 7;

std::shared_ptr<Label> label(const std::string& text, const Rect& frame, double size, const Color& colour) {
    auto l = std::make_shared<Label>();
    l->setFrame(frame);
    l->setText(text);
    l->setFont(Font::system(size));
    l->setTextColor(colour);
    return l;
}

// A pay-way column in a white rounded panel: a title, twelve rows (icon, name, price, hairline)
// and a strong pay button at the end.
std::shared_ptr<ScrollView> payWayColumn() {
    auto column = std::make_shared<ScrollView>(Rect{16, 88, 343, 420});
    column->setBackgroundColor(Color::white());
    column->layer()->setCornerRadius(12);
    column->addSubview(label("选择支付方式", {16, 16, 311, 24}, 18, Color::black()));
    for (int i = 0; i < kRows; ++i) {
        const double y = 56 + i * kRowHeight;
        auto row = std::make_shared<View>(Rect{16, y, 311, kRowHeight - 8});
        row->layer()->setBorderWidth(1);
        row->layer()->setBorderColor(Color::white(0.88, 1));
        row->layer()->setCornerRadius(8);
        auto icon = std::make_shared<View>(Rect{12, 12, 32, 32});
        icon->setBackgroundColor(i == kMarkedRow ? kMarked : kIconBlue);
        icon->layer()->setCornerRadius(8);
        row->addSubview(icon);
        row->addSubview(
            label("支付方式 " + std::to_string(i + 1), {56, 16, 160, 24}, 16, Color::white(0.2, 1)));
        row->addSubview(label("¥6.00", {231, 16, 68, 24}, 16, kAccent));
        column->addSubview(row);
    }
    auto pay = std::make_shared<Button>(Rect{16, 56 + kRows * kRowHeight + 8, 311, 48});
    pay->setTitle("立即支付");
    pay->setBackgroundColor(kAccent);
    pay->layer()->setCornerRadius(24);
    column->addSubview(pay);
    column->setContentSize({343, 56 + kRows * kRowHeight + 8 + 48 + 24});
    return column;
}

} // namespace

TEST_F(RenderFixture, AScrolledColumnDrawsItsContentMovedAndClipped) {
    game->setBackgroundColor(kPage);
    auto title = label("充值中心", {0, 44, 375, 28}, 20, Color::black());
    title->setTextAlignment(TextAlignment::Center);
    game->addSubview(title);
    auto column = payWayColumn();
    game->addSubview(column);
    ui.settle();

    // The marked row's icon sits at content y 56 + 7 x 64 + 12 = 516: below the panel for now,
    // and the content that runs on below the panel is not drawn over the page.
    const Point iconCentre{16 + 16 + 12 + 16, 0};
    auto p = pixels();
    EXPECT_TRUE(near(p.at({iconCentre.x, 88 + 56 + 12 + 16}), kIconBlue)); // the first row's icon
    EXPECT_TRUE(near(p.at({iconCentre.x, 88 + 420 + 20}), kPage));

    ui.drag({187, 460}, {187, 140}); // the finger moves 320 points up
    ASSERT_EQ(column->contentOffset(), (Point{0, 320}));
    p = pixels();
    EXPECT_TRUE(near(p.at({iconCentre.x, 88 + 516 + 16 - 320}), kMarked));
    // Where the panel's title was, the fifth row's icon shows (content y 340).
    EXPECT_TRUE(near(p.at({iconCentre.x, 88 + 20}), kIconBlue));
    EXPECT_TRUE(near(p.at({187, 88 - 4}), kPage)) << "nothing is drawn above the panel";
    Gallery::capture("ui-scrollview-scrolled");

    ui.drag({187, 460}, {187, 40});
    ui.drag({187, 460}, {187, 40});
    EXPECT_EQ(column->contentOffset(), column->maximumContentOffset());
    const double payTop = 88 + 56 + kRows * kRowHeight + 8 - column->contentOffset().y;
    EXPECT_TRUE(near(pixels().at({187, payTop + 24}), kAccent, 0.05)) << "the pay button shows at the end";
    Gallery::capture("ui-scrollview-scrolled-to-end");
}

TEST_F(RenderFixture, AScrolledTextViewDrawsItsLaterLines) {
    auto notice = std::make_shared<TextView>(Rect{20, 100, 335, 120});
    notice->setEditable(false);
    notice->setFont(Font::system(16));
    // Twenty empty lines, then the notice's one line of text.
    notice->setText(std::string(20, '\n') + "活动公告：充值满100元送10元代金券");
    game->addSubview(notice);
    ui.settle();

    const Rect topLine{20, 100 + 8, 335, 19.2};
    EXPECT_EQ(pixels().countDifferent(topLine, Color::white()), 0);
    notice->setContentOffset({0, 19.2 * 20}); // the 21st line at the top
    const auto p = pixels();
    EXPECT_GT(p.countDifferent(topLine, Color::white()), 50);
    EXPECT_EQ(p.countDifferent({0, 220.5, 375, 100}, Color::white()), 0) << "clipped to the view";
}
