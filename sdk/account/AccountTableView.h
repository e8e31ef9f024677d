#pragma once
// The remembered-accounts drop-down of the sign-in form: a one-section table that is its own data
// source and lists the newest three entries of the remembered-accounts list, newest first. Made
// afresh at every opening (the list is read then); it grows downwards from its top centre over
// 0.3 s. Its delegate (the sign-in panel) hears row picks. Main thread only.

#include "platform/ui/TableView.h"
#include "sdk/core/RememberedAccounts.h"

#include <memory>

class AccountTableView : public platform::TableView, public platform::TableViewDataSource {
public:
    static constexpr int kMaxRows = 3;
    static constexpr double kRowHeight = 42;
    static constexpr double kGrowSeconds = 0.3;
    static constexpr const char* kCellIdentifier = "accountCell";

    std::string_view className() const override { return "AccountTableView"; }

    // A new drop-down (the init step): its own data source, growing from its top centre, with
    // the entries read from the stored list.
    static std::shared_ptr<AccountTableView> make();

    // Sets the frame, then the row height 42.
    void setFrame(const platform::Rect& frame) override;

    // The held entries (user name and password), newest first.
    RememberedAccounts::List& dataArray() { return dataArray_; }

    // The table's own questions keep their names beside the data source's.
    using platform::TableView::cellForRowAtIndexPath;
    using platform::TableView::numberOfRowsInSection;
    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell>
    cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;

private:
    void init();

    RememberedAccounts::List dataArray_;
};
