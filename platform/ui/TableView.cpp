/*
 * Turns the data source's answers into a rectangle for each row and keeps cells only for rows that
 * overlap the bounds. reloadData asks for counts and heights, rebuilds the rectangles and ends in
 * tileRows; scrolling runs tileRows alone on the stored rectangles. Cells move between cells_,
 * keyed by index path, and pool_, keyed by reuse identifier, from which the data source can
 * dequeue while it is asked for a cell. The selection is stored as an index path, so it outlives
 * the cell that shows it.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace platform {

TableView::TableView() = default;

TableView::TableView(const Rect& frame) : ScrollView(frame) {}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    if (loaded_)
        setNeedsLayout();
}

void TableView::setTableFooterView(const std::shared_ptr<View>& footer) {
    // The old footer is removed only if it is still in this table; one that has since moved to
    // another view is left there.
    if (footer_ && footer_ != footer && footer_->superview().get() == this)
        footer_->removeFromSuperview();
    footer_ = footer;
    if (loaded_)
        reloadData();
}

int TableView::numberOfRowsInSection(int section) const {
    return section >= 0 && section < numberOfSections() ? rows_[static_cast<std::size_t>(section)] : 0;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    auto it = rects_.find(indexPath);
    return it == rects_.end() ? Rect{} : it->second;
}

double TableView::heightFor(const IndexPath& indexPath) {
    auto delegate = delegate_.lock();
    // The optional separates a missing method from an answer of 0: a delegate's 0 is used as the
    // height, and only a missing delegate or method falls back to the row height.
    if (auto h = callOptional(delegate.get(), &TableViewDelegate::heightForRowAtIndexPath, *this, indexPath))
        return *h;
    return rowHeight_;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    if (cell->superview().get() == this)
        cell->removeFromSuperview();
    // Clears the selected look before reuse; tileRows sets it again from selected_. A cell without
    // an identifier is not pooled, as no dequeue could ask for it by name.
    cell->setSelected(false);
    if (!cell->reuseIdentifier().empty())
        pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::reloadData() {
    // Holds the table while the data source and delegate run, since they may drop the last other
    // reference. The table must already be owned by a shared_ptr.
    const auto keep = shared_from_this();
    loaded_ = true;
    loadedSize_ = bounds().size;
    // Pooled before the data source is asked for cells, so that it can reuse them in this same
    // load.
    for (auto& [path, cell] : cells_)
        enqueue(cell);
    cells_.clear();
    rects_.clear();
    rows_.clear();

    auto source = dataSource_.lock();
    // A source that does not implement the method counts as one section, no source as none, and a
    // negative answer as 0.
    const int sections =
        source
            ? std::max(0, callOptional(source.get(), &TableViewDataSource::numberOfSectionsInTableView, *this)
                              .value_or(1))
            : 0;
    for (int s = 0; s < sections; ++s)
        rows_.push_back(std::max(0, source->numberOfRowsInSection(*this, s)));

    const Rect b = bounds();
    // Rows are stacked from 0: heights 44, 44 and 60 start at 0, 44 and 88, and the footer follows
    // at 148.
    double y = 0;
    for (int s = 0; s < sections; ++s) {
        for (int r = 0; r < rows_[static_cast<std::size_t>(s)]; ++r) {
            const IndexPath path{s, r};
            const double h = heightFor(path);
            rects_[path] = {0, y, b.width(), h};
            y += h;
        }
    }
    if (footer_) {
        const Rect f = footer_->frame();
        // The footer takes the table's width but keeps its own height.
        footer_->setFrame({0, y, b.width(), f.height()});
        if (footer_->superview().get() != this)
            addSubview(footer_);
        y += f.height();
    }
    setContentSize({b.width(), y});
    tileRows();
}

// Cells for the rows inside the bounds (which the content offset moves); the others go back into
// the pool.
void TableView::tileRows() {
    const auto keep = shared_from_this();
    const double top = contentOffset().y;
    const double bottom = top + bounds().height();
    // A row that merely touches an edge is outside. With offset 50, height 100 and rows of 44, row
    // 0 (0 to 44) is out, rows 1 to 3 are in, and row 4 (from 176) is out.
    const auto outside = [&](const Rect& rect) { return rect.maxY() <= top || rect.minY() >= bottom; };
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (outside(rectForRowAtIndexPath(it->first))) {
            enqueue(it->second);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    auto source = dataSource_.lock();
    if (!source)
        return;
    const auto rects = rects_; // the data source may reload while it makes a cell
    for (const auto& [path, rect] : rects) {
        if (outside(rect) || cells_.count(path) != 0)
            continue;
        auto cell = source->cellForRowAtIndexPath(*this, path);
        // The row stays blank, and since nothing is recorded the source is asked again at the next
        // tiling.
        if (!cell)
            continue;
        cell->setFrame(rect);
        cell->setTableView(std::static_pointer_cast<TableView>(shared_from_this()));
        cell->setSelected(selected_ == path);
        if (footer_ && footer_->superview().get() == this) {
            const auto& subs = subviews();
            // Inserted at the footer's index, so the footer stays in front of the cells.
            insertSubview(cell, std::find(subs.begin(), subs.end(), footer_) - subs.begin());
        } else {
            addSubview(cell);
        }
        cells_[path] = cell;
    }
}

void TableView::contentOffsetDidChange() {
    // Before the first load there are no rectangles to tile; the layout pass does that load.
    if (loaded_)
        tileRows();
}

void TableView::layoutSubviews() {
    // Row widths come from the bounds, so a new size needs a full reload; a moved offset does not.
    if (!loaded_ || bounds().size != loadedSize_)
        reloadData();
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    // The map is ordered by section, then row, so the cells come out in table order.
    for (const auto& [path, cell] : cells_)
        cells.push_back(cell);
    return cells;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, c] : cells_)
        if (c.get() == &cell)
            return path;
    return std::nullopt;
}

void TableView::registerCell(const std::string& reuseIdentifier, CellMaker maker) {
    // An empty maker cancels the registration; cells already pooled under the identifier can still
    // be dequeued.
    if (maker)
        makers_[reuseIdentifier] = std::move(maker);
    else
        makers_.erase(reuseIdentifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    if (auto it = pool_.find(reuseIdentifier); it != pool_.end() && !it->second.empty()) {
        auto cell = it->second.back();
        it->second.pop_back();
        // Only pooled cells get this call; a newly made one does not.
        cell->prepareForReuse();
        return cell;
    }
    if (auto it = makers_.find(reuseIdentifier); it != makers_.end()) {
        // Copied, because the maker may change its own registration while it runs.
        auto maker = it->second;
        if (auto cell = maker()) {
            // Without the identifier, enqueue would not pool the cell when it leaves the screen.
            cell->setReuseIdentifier(reuseIdentifier);
            return cell;
        }
    }
    return nullptr;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                              const IndexPath&) {
    auto cell = dequeueReusableCell(reuseIdentifier);
    if (!cell)
        log::write("table: nothing is registered for the reuse identifier \"" + reuseIdentifier + "\"");
    return cell;
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selected_ && *selected_ != indexPath)
        deselectRowAtIndexPath(*selected_, animated);
    // Stored even when the row has no cell; tileRows applies it once one is made.
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selected_ == indexPath)
        selected_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::cellWasTapped(TableViewCell& cell) {
    if (!allowsSelection_)
        return;
    auto path = indexPathForCell(cell);
    // A cell that has left the visible set has no path, so its tap is ignored.
    if (!path)
        return;
    const auto keep = shared_from_this();
    // Selected before the delegate is told, so the delegate can read the selection or clear it.
    // Tapping a row that is already selected tells the delegate again.
    selectRowAtIndexPath(*path, false);
    auto delegate = delegate_.lock();
    callOptional(delegate.get(), &TableViewDelegate::didSelectRowAtIndexPath, *this, *path);
}

} // namespace platform
