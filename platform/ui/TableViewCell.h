#pragma once
// A row of a table. Its subviews live in the content view, which fills the cell; the default style
// has a text label (made on first use, 15 points in from either side). A cell takes the touches
// that land on it; a touch that ends inside it selects its row in the table that shows it.

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {

class Label;
class TableView;

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };

class TableViewCell : public View {
public:
    static constexpr double kTextInset = 15;

    TableViewCell();
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    std::string_view className() const override { return "TableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }

    std::shared_ptr<View> contentView();
    std::shared_ptr<Label> textLabel();
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }

    // After a scene file has made every connection of the cell.
    virtual void awakeFromNib() {}
    // Before a dequeued cell is handed out again.
    virtual void prepareForReuse() {}

    // The table that shows the cell (set by the table).
    std::shared_ptr<TableView> tableView() const { return table_.lock(); }
    void setTableView(const std::weak_ptr<TableView>& table) { table_ = table; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

private:
    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    bool selected_ = false;
    bool highlighted_ = false;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    std::weak_ptr<TableView> table_;
};

} // namespace platform
