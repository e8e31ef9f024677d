/*
 * Exercises a table view from both sides: rows asked for through a data source and taps passed
 * back to a delegate. ListScreen plays both parts inside a presented controller, while BareSource
 * and DropDown work on a table with no screen around it. Settling or reloading makes the table ask
 * for its cells, and the checks then read them back.
 */
#include "ControllerFixture.h"

#include "platform/testkit/LogCapture.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

using namespace platform;
using platform::testkit::ControllerDriver;

namespace {

// A screen that lists names in a code-made table and hears picks.
class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::string> names{"ann", "bob", "cy", "dee", "eve"};
    std::vector<int> picked;
    std::shared_ptr<TableView> table;

    // shared_from_this() needs a shared_ptr to own the screen already, so the tests must build it
    // with make_shared.
    void viewDidLoad() override {
        table = std::make_shared<TableView>(Rect{0, 0, 300, 100});
        table->setRowHeight(42);
        table->setSeparatorStyle(TableViewSeparatorStyle::None);
        auto self = std::static_pointer_cast<ListScreen>(shared_from_this());
        table->setDataSource(self);
        table->setDelegate(self);
        view()->addSubview(table);
    }
    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(names.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& path) override {
        // A recycled cell comes back with its old content, so text and colour are set on both
        // paths. Without the black, a row painted red by a pick could hand its red to another
        // name.
        auto cell = t.dequeueReusableCell("accountCell");
        if (!cell)
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "accountCell");
        cell->textLabel()->setText(names[static_cast<std::size_t>(path.row)]);
        cell->textLabel()->setTextColor(Color::black());
        return cell;
    }
    void didSelectRowAtIndexPath(TableView& t, const IndexPath& path) override {
        picked.push_back(path.row);
        // This one-argument call asks the table for the cell it already shows. It gives null for a
        // row without a cell, so the dereference relies on the picked row being visible.
        t.cellForRowAtIndexPath(path)->textLabel()->setTextColor(Color::red());
        t.deselectRowAtIndexPath(path, true);
    }
};

// A data source that answers only the required questions.
class BareSource : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& path) override {
        return t.dequeueReusableCell("missing", path);
    }
};

} // namespace

TEST_F(ControllerFixture, ATapOnARowReachesTheDelegateAndOnlyVisibleRowsHaveCells) {
    auto screen = std::make_shared<ListScreen>();
    root->presentViewController(screen, false);
    ui.settle();

    // The table pointer is null until viewDidLoad has run, so presenting must come first.
    auto& table = *screen->table;
    EXPECT_EQ(ControllerDriver::rowCount(table), 5);
    // 100 points show rows 0-2 (the third only partly).
    EXPECT_EQ(ControllerDriver::visibleRowTexts(table), (std::vector<std::string>{"ann", "bob", "cy"}));
    // Row 4 starts at 4 x 42 = 168, below the 100-point frame, so it has no cell; the content is
    // still 5 x 42 = 210 high.
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 4}), nullptr);
    EXPECT_EQ(table.contentSize(), (Size{300, 210}));

    EXPECT_TRUE(ControllerDriver::selectRow(table, 1));
    EXPECT_EQ(screen->picked, (std::vector<int>{1}));
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->textLabel()->textColor(), Color::red());
    EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
    EXPECT_FALSE(ControllerDriver::selectRow(table, 4));

    // Reloading reuses the cells and asks again.
    const auto before = table.visibleCells();
    screen->names[0] = "zed";
    table.reloadData();
    EXPECT_EQ(ControllerDriver::visibleRowTexts(table).front(), "zed");
    // Cells are compared by identity, so a newly made cell with the right text would still fail.
    for (const auto& cell : table.visibleCells())
        EXPECT_NE(std::find(before.begin(), before.end(), cell), before.end());
}

TEST_F(ControllerFixture, DequeueingWithoutRegistrationGivesNothingAndSaysSo) {
    testkit::LogCapture captured;
    auto source = std::make_shared<BareSource>();
    auto tableView = std::make_shared<TableView>(Rect{0, 0, 100, 100});
    TableView& table = *tableView;
    table.setDataSource(source);
    // Asking by identifier alone returns null silently, which lets a caller make its own cell;
    // asking with a path as well logs the missing registration.
    EXPECT_EQ(table.dequeueReusableCell("accountCell"), nullptr);
    EXPECT_TRUE(captured.never("accountCell"));
    table.reloadData();
    EXPECT_TRUE(table.visibleCells().empty());
    EXPECT_TRUE(captured.contains("nothing is registered for the reuse identifier \"missing\""));

    // The factory sets no identifier, yet the cell ends up with the registered one: the table
    // supplies it.
    table.registerCell("missing", [] { return std::make_shared<TableViewCell>(); });
    table.reloadData();
    ASSERT_EQ(table.visibleCells().size(), 1u);
    EXPECT_EQ(table.visibleCells()[0]->reuseIdentifier(), "missing");
}

TEST_F(ControllerFixture, AFrameOverrideOfATableSubclassRuns) {
    struct DropDown : TableView {
        void setFrame(const Rect& frame) override {
            // The base call stores the frame; the override then adds the row height that the check
            // reads.
            TableView::setFrame(frame);
            setRowHeight(42);
        }
    };
    DropDown table;
    table.setFrame({18, 116, 264, 126});
    EXPECT_EQ(table.rowHeight(), 42);
}
