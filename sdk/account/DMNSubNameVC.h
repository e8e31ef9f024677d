#pragma once
// The sub-account chooser, the last step of a sign-in: lists the signed-in account's
// sub-accounts, adds one ("login/iosaddxiaohao" through DMNNetTool, which this screen builds
// itself), hands the picked one to its delegate, or signs out. The owner presents it full screen.
//
// Layout: the scene "DMNSubNameVC" of the storyboard "PVUserShow"; the table's data source and
// delegate are the screen (wired by the scene). The add button is hidden when the list holds
// exactly kListLimit entries and never shown again while the screen lives. Replies reach a closed
// screen as nothing: the callbacks hold it weakly. Main thread only.

#include "platform/kit/ProgressOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "sdk/account/DMNSubNameVCDelegate.h"
#include "sdk/api/DMNSubNameModel.h"
#include "sdk/ui/PVBaseVC.h"

#include <memory>
#include <optional>
#include <string>

class DMNSubNameVC : public PVBaseVC,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate {
public:
    static constexpr std::size_t kListLimit = 10;
    // Nicknames are 1 to 8 UTF-16 units, spaces included; nothing is trimmed.
    static constexpr std::size_t kNickNameMaxLength = 8;
    static constexpr double kRowHeight = 50;
    static constexpr double kAddButtonCornerRadius = 3;
    static constexpr double kTableCornerRadius = 5;
    static constexpr const char* kAddPath = "login/iosaddxiaohao";

    std::string_view className() const override { return "DMNSubNameVC"; }

    // Not owned.
    std::shared_ptr<DMNSubNameVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<DMNSubNameVCDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<platform::Label> nameL() const { return nameL_.lock(); }
    std::shared_ptr<platform::TableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<platform::Button> addBtn() const { return addBtn_.lock(); }
    std::shared_ptr<platform::View> viewTop() const { return viewTop_.lock(); }
    std::shared_ptr<platform::View> viewMid() const { return viewMid_.lock(); }
    // The rows shown, in the server's order.
    DMNSubNameModel::List& dataSource() { return dataSource_; }
    // Up while an add request runs.
    const std::shared_ptr<platform::ProgressOverlay>& hud() const { return hud_; }

    // Colours and table set-up, then the first load of the list.
    void viewDidLoad() override;

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell>
    cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    // A delegate that hears the pick closes the screen; one that does not leaves it open.
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;

    // The add button: asks for a nickname in an alert.
    void addSubName();
    // Sends the add request and applies its reply (a list that replaces the shown one).
    void addSubNameWithNickName(const std::string& nickName);
    // The sign-out button: closes the screen, then tells the delegate.
    void loginOut();

    static void registerClass();

private:
    std::shared_ptr<DMNSubNameVC> self();
    void confirmNickName(const std::string& nickName);
    void showList(DMNSubNameModel::List list);
    void hideHud();
    void applyAddReply(const std::optional<platform::Value>& reply);

    std::weak_ptr<DMNSubNameVCDelegate> delegate_;
    std::weak_ptr<platform::Label> nameL_;
    std::weak_ptr<platform::TableView> tableView_;
    std::weak_ptr<platform::Button> addBtn_;
    std::weak_ptr<platform::View> viewTop_;
    std::weak_ptr<platform::View> viewMid_;
    DMNSubNameModel::List dataSource_;
    std::shared_ptr<platform::ProgressOverlay> hud_;
};
