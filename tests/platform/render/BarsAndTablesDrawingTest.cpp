/*
 * Checks how a navigation bar, a table and a progress overlay are drawn, by reading single pixels
 * and by counting those that differ from a background colour. Single pixels settle flat colours
 * and thin lines, while counts settle text and spinners, whose exact shapes depend on the font or
 * the moment. Where a state changes, the same point is read before and after, so the difference
 * can only come from that change.
 */
#include "RenderFixture.h"

#include "platform/kit/ProgressOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

using namespace platform;

namespace {

class Rows : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& path) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        // Rows are counted from 0 but shown from 1.
        cell->textLabel()->setText("第" + std::to_string(path.row + 1) + "行");
        return cell;
    }
};

} // namespace

TEST_F(RenderFixture, BarWithoutTintIsLightAndEndsInAHairline) {
    auto bar = std::make_shared<NavigationBar>();
    bar->setFrame({0, 20, 375, NavigationBar::kHeight});
    game->addSubview(bar);
    auto p = pixels();
    EXPECT_TRUE(near(p.at({5, 30}), Color::white(0.97, 1), 0.01));
    // Aims just above the bar's bottom edge, where the hairline must differ from the bar's own
    // light grey.
    EXPECT_FALSE(near(p.at({5, 63.8}), Color::white(0.97, 1), 0.05));
    bar->setBarTintColor(Color::red());
    EXPECT_TRUE(near(pixels().at({5, 30}), Color::red()));
}

TEST_F(RenderFixture, TableRowsShowTheirTextSeparatorsAndTheSelection) {
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(Rect{0, 100, 375, 300});
    table->setDataSource(rows);
    game->addSubview(table);
    table->reloadData();
    ui.settle();
    // Taken from the table so that the points below follow its row height instead of repeating a
    // number.
    const double h = table->rowHeight();

    auto p = pixels();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // One point shorter than the row, which keeps the separator from being counted as text.
        const Rect line{0, 100 + row * h, 375, h - 1};
        EXPECT_GT(p.countDifferent({0, line.y(), 150, line.height()}, Color::white()), 20);
        // The separator under the row, from the text inset on.
        EXPECT_FALSE(near(p.at({200, 100 + (row + 1) * h - 0.25}), Color::white(), 0.05));
        // x 5 lies before the text inset, so the separator must not reach it.
        EXPECT_TRUE(near(p.at({5, 100 + (row + 1) * h - 0.25}), Color::white(), 0.05));
    }
    // Row 1 is white here before it is selected, which makes the grey read afterwards the
    // selection's doing. Row 0 has to stay white.
    EXPECT_TRUE(near(p.at({300, 100 + h * 1.5}), Color::white()));
    table->selectRowAtIndexPath({0, 1}, false);
    p = pixels();
    EXPECT_TRUE(near(p.at({300, 100 + h * 1.5}), Color::white(0.85, 1)));
    EXPECT_TRUE(near(p.at({300, 100 + h * 0.5}), Color::white()));

    table->setSeparatorStyle(TableViewSeparatorStyle::None);
    EXPECT_TRUE(near(pixels().at({200, 100 + h - 0.25}), Color::white(), 0.02));
}

TEST_F(RenderFixture, ProgressOverlayFadesInWithItsSpinnerAndFadesOut) {
    auto overlay = ProgressOverlay::show(game, true);
    ASSERT_TRUE(overlay);
    // Half-transparent black over the white window gives grey 0.5 when fully shown. Half way
    // through the fade only a quarter of the black counts, hence 1 - 0.25 = 0.75.
    overlay->setBackgroundColor(Color::white(0, 0.5));
    const Point centre{187.5, 333.5};
    const Point corner{10, 10};
    ui.advance(0.15); // half way in
    EXPECT_TRUE(near(pixels().at(corner), Color::white(0.75, 1), 0.03));
    // 0.35 seconds in all, by which time the fade has ended.
    ui.advance(0.2);
    auto p = pixels();
    EXPECT_TRUE(near(p.at(corner), Color::white(0.5, 1), 0.02));
    // Counts against the dimmed grey, not white, so that only the spinner in the middle of the
    // screen adds to it.
    EXPECT_GT(p.countDifferent({centre.x - 20, centre.y - 20, 40, 40}, Color::white(0.5, 1)), 20);

    overlay->hide(true);
    ui.advance(0.35);
    EXPECT_TRUE(near(pixels().at(corner), Color::white()));
}
