#pragma once
// A table of rows in sections, filled by its data source. Rows are kDefaultRowHeight high unless
// told (the row height, or the delegate's height for a row); the footer view follows the last
// row. Cells exist for the rows inside the bounds only (the visible cells): scrolling asks the data
// source for the rows that come into view and puts the cells that leave it into the reuse pool;
// reloading puts every cell back into the pool and asks the data source again. A table that was never loaded
// loads in its first layout pass, and again whenever its size changed.
//
// Reuse: dequeueing answers a pooled cell of that identifier, else a new cell from the maker
// registered for it (a nib's cell, see the scene module), else nothing; with an index path and
// nothing registered it also logs the mistake.

#include "platform/ui/OptionalMethods.h"
#include "platform/ui/ScrollView.h"

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TableView;
class TableViewCell;

struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

class TableViewDataSource : public OptionalMethods {
public:
    virtual int numberOfRowsInSection(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                                 const IndexPath& indexPath) = 0;
    virtual int numberOfSectionsInTableView(TableView&) {
        notImplemented();
        return 1;
    }
};

class TableViewDelegate : public OptionalMethods {
public:
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) { notImplemented(); }
    virtual double heightForRowAtIndexPath(TableView&, const IndexPath&) {
        notImplemented();
        return 0;
    }
};

enum class TableViewSeparatorStyle { None = 0, SingleLine = 1 };

class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    using CellMaker = std::function<std::shared_ptr<TableViewCell>()>;

    TableView();
    explicit TableView(const Rect& frame);
    std::string_view className() const override { return "TableView"; }

    // Both held weakly.
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) { dataSource_ = dataSource; }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) { delegate_ = delegate; }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewSeparatorStyle style) { separatorStyle_ = style; }
    const std::shared_ptr<View>& tableFooterView() const { return footer_; }
    void setTableFooterView(const std::shared_ptr<View>& footer);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    void reloadData();
    bool hasLoaded() const { return loaded_; }
    // As of the last load.
    int numberOfSections() const { return static_cast<int>(rows_.size()); }
    int numberOfRowsInSection(int section) const;
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;

    // Visible cells only.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;

    void registerCell(const std::string& reuseIdentifier, CellMaker maker);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                       const IndexPath& indexPath);

    // By code: no delegate call.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    // A tap ended on a visible cell: select its row and tell the delegate.
    void cellWasTapped(TableViewCell& cell);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    double heightFor(const IndexPath& indexPath);
    void tileRows();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);

    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = kDefaultRowHeight;
    TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::SingleLine;
    std::shared_ptr<View> footer_;
    bool allowsSelection_ = true;
    bool loaded_ = false;
    Size loadedSize_;
    std::vector<int> rows_;
    std::map<IndexPath, Rect> rects_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<std::string, CellMaker> makers_;
    std::optional<IndexPath> selected_;
};

} // namespace platform
