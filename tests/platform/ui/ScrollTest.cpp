// Scroll views scroll: a drag (also one that starts on a control inside) or a wheel moves the
// content offset within the content, and the offset moves what the finger reaches.

#include "UiFixture.h"

#include "platform/foundation/Object.h"
#include "platform/gfx/AttributedText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchRouter.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

// Records which actions the button sends, in order, so a test can tell a tap from a touch taken
// away by scrolling.
class Events : public Object {
public:
    void up(Control*) { calls.emplace_back("up inside"); }
    void cancel(Control*) { calls.emplace_back("cancel"); }
    std::vector<std::string> calls;
};

// A payment-centre-like column: a 300 x 400 scroll view at (20, 100) over 1000 points of content,
// with a button near the end of the content.
class ScrollFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        column = std::make_shared<ScrollView>(Rect{20, 100, 300, 400});
        column->setContentSize({300, 1000});
        // In content coordinates. With the offset at 0 the button is at y = 100 + 900 = 1000 on
        // the screen, far below the visible part, which ends at 500.
        pay = std::make_shared<Button>(Rect{20, 900, 260, 44});
        pay->setTitle("立即支付");
        pay->addTarget(makeAction(events, "up:", &Events::up), ControlEventTouchUpInside);
        pay->addTarget(makeAction(events, "cancel:", &Events::cancel), ControlEventTouchCancel);
        column->addSubview(pay);
        game->addSubview(column);
        ui.settle();
    }
    double offsetY() const { return column->contentOffset().y; }

    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<ScrollView> column;
    std::shared_ptr<Button> pay;
};

} // namespace

TEST_F(ScrollFixture, ADragMovesTheContentWithinItsSize) {
    EXPECT_EQ(ui.tapAt({170, 100 + 300 + 22}), column) << "the button lies below the visible part";

    ui.drag({170, 450}, {170, 150}); // 300 points up
    EXPECT_EQ(column->contentOffset(), (Point{0, 300}));
    EXPECT_EQ(column->bounds(), (Rect{0, 300, 300, 400}));
    EXPECT_EQ(column->frame(), (Rect{20, 100, 300, 400})) << "the view itself stays";

    // 300 + 340 would be 640, but the offset stops at content height minus view height, 1000 - 400
    // = 600.
    ui.drag({170, 450}, {170, 110}); // would pass the end: stops where the content ends
    EXPECT_EQ(offsetY(), 600);
    ui.drag({170, 150}, {100, 300}); // the sideways part does not move content as wide as the view
    EXPECT_EQ(column->contentOffset(), (Point{0, 600 - 150}));
    ui.drag({170, 150}, {170, 660}); // past the top
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollFixture, TheOffsetMovesWhatTheFingerReaches) {
    // Two strokes of 340 points are needed: one leaves the offset at 340, and the second is
    // stopped at the end, 600.
    ui.drag({170, 450}, {170, 110});
    ui.drag({170, 450}, {170, 110});
    ASSERT_EQ(offsetY(), 600);
    // The button's content point (20, 900) is now at 100 + 900 - 600 on the screen.
    EXPECT_EQ(testkit::UiDriver::centerOnScreen(*pay), (Point{20 + 20 + 130, 100 + 300 + 22}));
    EXPECT_EQ(ui.tapAt({170, 100 + 300 + 22}), pay);
    EXPECT_EQ(events->calls, std::vector<std::string>{"up inside"});
}

TEST_F(ScrollFixture, ADragThatStartsOnAControlScrollsOnceItPassesTheTapSlop) {
    ui.drag({170, 450}, {170, 110});
    ui.drag({170, 450}, {170, 110});
    const Point onButton{170, 100 + 300 + 22};

    // Within the slop it is still a tap on the button.
    auto touch = ui.touchDown(onButton);
    // A move of exactly the slop still counts as a tap; only a longer one starts a scroll.
    ui.touchMove(touch, {onButton.x, onButton.y - ScrollView::kDragSlop});
    ui.touchUp(touch, {onButton.x, onButton.y - ScrollView::kDragSlop});
    EXPECT_EQ(offsetY(), 600);
    EXPECT_EQ(events->calls, std::vector<std::string>{"up inside"});

    // Past it, the scroll view takes the touch over: the button is cancelled and hears nothing more.
    events->calls.clear();
    touch = ui.touchDown(onButton);
    EXPECT_TRUE(pay->isHighlighted());
    // 40 points down take the offset from 600 to 560: once the slop is passed, the whole distance
    // counts, not just the part beyond it. The highlight goes in the same move.
    ui.touchMove(touch, {onButton.x, onButton.y + 40});
    EXPECT_EQ(offsetY(), 560);
    EXPECT_FALSE(pay->isHighlighted());
    ui.touchMove(touch, {onButton.x, onButton.y + 100});
    ui.touchUp(touch, {onButton.x, onButton.y + 100}); // lifts over the button's new place
    EXPECT_EQ(offsetY(), 500);
    // A lift over the button would otherwise send up inside, but the touch no longer belongs to
    // it.
    EXPECT_EQ(events->calls, std::vector<std::string>{"cancel"});
}

TEST_F(ScrollFixture, ContentThatFitsOrAScrollViewThatIsSwitchedOffLeavesTheTouchToTheControl) {
    struct Case {
        const char* what;
        Size content;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"content no taller than the view", {300, 400}, true},
        {"scrolling switched off", {300, 1000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        column->setContentOffset({0, 0});
        column->setContentSize(c.content);
        column->setScrollEnabled(c.enabled);
        // Puts the button in view without scrolling, at 400 to 444 on the screen, so the drag from
        // 422 starts on it and lifts at 372, 28 points above its top edge. That still counts as
        // inside.
        pay->setFrame({20, 300, 260, 44});
        events->calls.clear();
        ui.drag({170, 100 + 322}, {170, 100 + 322 - 50});
        EXPECT_EQ(offsetY(), 0);
        EXPECT_EQ(events->calls, std::vector<std::string>{"up inside"}) << "ends within 70 points";
    }
}

TEST_F(ScrollFixture, InsetsWidenTheRangeAtBothEnds) {
    // Top 20 and bottom 30, so the offset may run from -20 to 1000 + 30 - 400 = 630.
    column->setContentInset({20, 0, 30, 0});
    ui.drag({170, 150}, {170, 600});
    EXPECT_EQ(offsetY(), -20);
    EXPECT_EQ(column->minimumContentOffset(), (Point{0, -20}));
    // 380 points a stroke: from -20 to 360, then stopped at 630. The third stroke only confirms
    // that the end holds.
    for (int stroke = 0; stroke < 3; ++stroke)
        ui.drag({170, 490}, {170, 110});
    EXPECT_EQ(offsetY(), 1000 + 30 - 400);
}

TEST_F(ScrollFixture, TheInnermostScrollViewThatCanScrollThatWayTakesTheDrag) {
    auto strip = std::make_shared<ScrollView>(Rect{0, 100, 300, 100}); // a row of cards, sideways
    strip->setContentSize({900, 100});
    column->addSubview(strip);
    ui.settle();

    ui.drag({250, 250}, {50, 260}); // mostly sideways
    EXPECT_EQ(strip->contentOffset(), (Point{200, 0}));
    EXPECT_EQ(offsetY(), 0);
    ui.drag({250, 250}, {240, 150}); // mostly upwards: the strip cannot, the column can
    EXPECT_EQ(strip->contentOffset(), (Point{200, 0}));
    EXPECT_EQ(offsetY(), 100);
}

TEST_F(ScrollFixture, AWheelScrollsTheScrollViewUnderThePointer) {
    // A positive wheel step raises the offset. The result tells whether something scrolled, so a
    // wheel at the end or outside the view gives false.
    EXPECT_TRUE(TouchRouter::wheel({170, 300}, {0, 120}));
    EXPECT_EQ(offsetY(), 120);
    EXPECT_TRUE(TouchRouter::wheel({170, 300}, {0, 10000}));
    EXPECT_EQ(offsetY(), 600);
    EXPECT_FALSE(TouchRouter::wheel({170, 300}, {0, 40})) << "already at the end";
    EXPECT_FALSE(TouchRouter::wheel({170, 600}, {0, -40})) << "outside the scroll view";
    EXPECT_EQ(offsetY(), 600);
    EXPECT_TRUE(TouchRouter::wheel({170, 300}, {0, -40}));
    EXPECT_EQ(offsetY(), 560);
}

// ---- subclasses -------------------------------------------------------------------------------

namespace {

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRowsInSection(TableView&, int) override { return 30; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        asked.push_back(path.row);
        auto cell = table.dequeueReusableCell("row");
        // No cell is free for reuse, so a new one is made and counted; if reuse works, made stays
        // near the number of rows on screen.
        if (!cell) {
            cell = std::make_shared<TableViewCell>();
            cell->setReuseIdentifier("row");
            ++made;
        }
        // A reused cell still holds the text of its former row, so the text is set on each
        // request.
        cell->textLabel()->setText("第" + std::to_string(path.row) + "行");
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path.row); }

    std::vector<int> asked;
    std::vector<int> selected;
    int made = 0;
};

} // namespace

TEST_F(UiFixture, ScrollingATableShowsTheRowsThatComeIntoViewAndReusesTheCells) {
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(Rect{0, 100, 375, 220}); // five rows of 44
    table->setDataSource(rows);
    table->setDelegate(rows);
    game->addSubview(table);
    ui.settle();
    EXPECT_EQ(table->visibleCells().size(), 5u);
    EXPECT_EQ(table->contentSize(), (Size{375, 30 * 44}));

    // Drops the requests of the first layout, so that the last entry checked below comes from
    // scrolling.
    rows->asked.clear();
    // Each stroke is 220 points, the table's height or five rows, and ends at y = 90, above the
    // table: the touch stays with the view it began on.
    ui.drag({180, 310}, {180, 90}); // ten rows up, in two strokes
    ui.drag({180, 310}, {180, 90});
    EXPECT_EQ(table->contentOffset(), (Point{0, 440}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    ASSERT_TRUE(table->cellForRowAtIndexPath({0, 12}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 12})->textLabel()->text(), "第12行");
    EXPECT_EQ(table->visibleCells().size(), 5u);
    EXPECT_LE(rows->made, 7) << "cells that left the view are used again";
    // At offset 440 rows 10 to 14 are in view, and the lowest is asked for last.
    EXPECT_EQ(rows->asked.back(), 14);

    ui.tap(table->cellForRowAtIndexPath({0, 12}));
    EXPECT_EQ(rows->selected, std::vector<int>{12});
}

TEST_F(UiFixture, ALongTextViewScrollsAndItsLinksFollowTheText) {
    auto notice = std::make_shared<TextView>(Rect{20, 100, 300, 120});
    notice->setEditable(false);
    std::string body;
    for (int i = 0; i < 150; ++i)
        body += "公告第" + std::to_string(i) + "段。";
    AttributedText text(body + "详情");
    TextAttributes link;
    link.link = "https://example.com/notice";
    text.addAttributes({text.length() - 2, 2}, link);
    notice->setAttributedText(text);
    game->addSubview(notice);
    ui.settle();
    const Size content = notice->contentSize();
    ASSERT_GT(content.height, 400);

    // The link ends the text, below what shows: a tap there cannot reach it.
    const Point linkInText = notice->textLayout().pointForPosition(text.length() - 2);
    // pointForPosition answers in the layout's coordinates; the additions turn that into a point
    // in the text view's content and move it off the corner of the link's first character.
    const Point linkPoint{TextView::kLinePadding + linkInText.x + 3, 8 + linkInText.y + 6};
    ui.tapText(notice, linkPoint);
    EXPECT_TRUE(Application::shared()->openedURLs().empty());

    // Each stroke scrolls 100 points, and the loop ends at the maximum offset, content height
    // minus view height. The limit of ten strokes keeps a scroll that does not move from looping
    // for ever; the check below then fails.
    for (int stroke = 0; stroke < 10 && notice->contentOffset().y < content.height - 120; ++stroke)
        ui.drag({170, 210}, {170, 110});
    EXPECT_EQ(notice->contentOffset().y, content.height - 120);
    // The same point as before now reaches the link: it is given in content coordinates, so
    // scrolling does not change it.
    EXPECT_EQ(ui.tapText(notice, linkPoint), text.length() - 2);
    EXPECT_EQ(Application::shared()->openedURLs(), std::vector<std::string>{"https://example.com/notice"});
}
