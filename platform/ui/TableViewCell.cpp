/*
 * Creates the content view and label on first request, and turns touches into a highlight and a
 * row tap. Touch-down sets the highlight, while lifting or cancelling clears it. A lift within the
 * bounds is reported to the table, which is held weakly, and the selected flag changes only
 * through setSelected.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Touch.h"

namespace platform {

TableViewCell::TableViewCell() : View(Rect{0, 0, 320, TableView::kDefaultRowHeight}) {}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, TableView::kDefaultRowHeight}), style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<View> TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>(bounds());
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        contentView()->addSubview(textLabel_);
        // Gives the new label its frame at once instead of leaving it unplaced until a later
        // layout; the content view already exists by now.
        layoutSubviews();
    }
    return textLabel_;
}

void TableViewCell::setSelected(bool selected, bool /*animated*/) {
    selected_ = selected;
}

void TableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
    highlighted_ = highlighted;
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    if (contentView_)
        contentView_->setFrame({0, 0, b.width(), b.height()});
    // A cell 320 wide gives a label 290 wide starting at x = 15; below 30 the width stays at 0
    // instead of going negative.
    if (textLabel_)
        textLabel_->setFrame({kTextInset, 0, std::max(0.0, b.width() - 2 * kTextInset), b.height()});
}

void TableViewCell::touchesBegan(const TouchSet&, const Event*) {
    setHighlighted(true);
}

void TableViewCell::touchesMoved(const TouchSet&, const Event*) {}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event*) {
    setHighlighted(false);
    if (touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    const Rect b = bounds();
    // All four edges count as inside.
    const bool inside = p.x >= b.x() && p.y >= b.y() && p.x <= b.maxX() && p.y <= b.maxY();
    if (auto table = table_.lock(); table && inside)
        table->cellWasTapped(*this);
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event*) {
    setHighlighted(false);
}

} // namespace platform
