/*
 * Takes a copy of the stored accounts once, in init, and answers the table's own row questions
 * from that copy, dataArray_. make creates the object first and calls init second, because init
 * needs shared_from_this, which throws until a shared_ptr owns the table.
 */
#include "sdk/account/AccountTableView.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewAnimation.h"

std::shared_ptr<AccountTableView> AccountTableView::make() {
    auto table = std::make_shared<AccountTableView>();
    table->init();
    return table;
}

void AccountTableView::init() {
    setDataSource(std::static_pointer_cast<AccountTableView>(shared_from_this()));

    // Grows downwards from the middle of its top edge.
    layer()->setAnchorPoint({0.5, 0});
    // Starts at no size, so the animation to the identity has something to grow from.
    setTransform(platform::AffineTransform::scale(0, 0));
    platform::ViewAnimation::animate(kGrowSeconds,
                                     [this] { setTransform(platform::AffineTransform::identity()); });

    // Newest first: the stored list is oldest first.
    const RememberedAccounts::List stored = RememberedAccounts::load();
    // Walks the list from its end: stored A, B, C, D gives the rows D, C, B.
    for (auto it = stored.rbegin(); it != stored.rend() && dataArray_.size() < kMaxRows; ++it)
        dataArray_.push_back(*it);
}

void AccountTableView::setFrame(const platform::Rect& frame) {
    platform::TableView::setFrame(frame);
    setRowHeight(kRowHeight);
}

int AccountTableView::numberOfRowsInSection(platform::TableView& /*table*/, int /*section*/) {
    return static_cast<int>(dataArray_.size());
}

std::shared_ptr<platform::TableViewCell>
AccountTableView::cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell)
        cell =
            std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, kCellIdentifier);
    cell->setBackgroundColor(platform::Color::clear());
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end gets an empty text, which also clears whatever a reused cell showed
    // before.
    cell->textLabel()->setText(row < dataArray_.size() ? dataArray_[row].userName : std::string());
    return cell;
}
