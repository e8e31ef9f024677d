/*
 * Keeps the sub-accounts in dataSource_, from which the table's rows are answered. showList
 * replaces that list, first with the reply to the request in viewDidLoad and later with the reply
 * to an added name. Adding goes from the alert through the length check in confirmNickName to the
 * request, with an overlay up until applyAddReply or the error callback takes it down. A pick and
 * a sign-out both reach the delegate and close the screen, but in opposite orders.
 */
#include "sdk/account/DMNSubNameVC.h"

#include "platform/foundation/Text.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Nib.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TextField.h"
#include "sdk/account/DMNSubNameCell.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/api/SdkRequest.h"
#include "sdk/core/DMNNetTool.h"
#include "sdk/core/NSMutableDictionary+HTTP.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/DMNMessage.h"
#include "sdk/ui/UIView+Extension.h"

namespace {

// The ".0" keeps the division in floating point: 245 / 255.0 is about 0.96, while 245 / 255 in
// integers would be 0.
const platform::Color kBackground = platform::Color::rgba(245 / 255.0, 245 / 255.0, 245 / 255.0, 1.0);
const platform::Color kOverlayBackground = platform::Color::white(0, 0.2);

constexpr const char* kAddTitle = "添加新小号";
constexpr const char* kAddPlaceholder = "名称不能超过8个字符";
constexpr const char* kInvalidNickName = "请输入有效字符";

} // namespace

std::shared_ptr<DMNSubNameVC> DMNSubNameVC::self() {
    return std::dynamic_pointer_cast<DMNSubNameVC>(shared_from_this());
}

void DMNSubNameVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    view()->setBackgroundColor(kBackground);
    for (const auto& panel : {viewTop(), viewMid()})
        if (panel)
            panel->setBackgroundColor(kBackground);
    if (auto add = addBtn())
        UIViewExtension::setLayerCornerRadius(*add, kAddButtonCornerRadius);
    if (auto name = nameL())
        name->setText(ShareVale::sharedInstance()->userName().value_or(""));
    if (auto table = tableView()) {
        UIViewExtension::setLayerCornerRadius(*table, kTableCornerRadius);
        table->setSeparatorStyle(platform::TableViewSeparatorStyle::None);
        table->setTableFooterView(std::make_shared<platform::View>());
        table->setRowHeight(kRowHeight);
        // Registered under the same identifier that cellForRowAtIndexPath asks for; the two must
        // stay equal.
        if (auto nib = platform::Nib::load("DMNSubNameCell", URLEncode::getBundlePath()))
            nib->registerCells(*table, DMNSubNameCell::kReuseIdentifier);
    }

    // A strong reference here would keep a closed screen alive until the reply came.
    const std::weak_ptr<DMNSubNameVC> weak = self();
    PVLoginAPI::getSubNameListWithUserName(
        ShareVale::sharedInstance()->userName(),
        [weak](const DMNSubNameModel::List& list) {
            if (auto screen = weak.lock())
                screen->showList(list);
        },
        nullptr);
}

// Taken by value, so the list of the first load is copied once and a freshly built one is moved
// in.
void DMNSubNameVC::showList(DMNSubNameModel::List list) {
    dataSource_ = std::move(list);
    if (dataSource_.size() == kListLimit)
        if (auto add = addBtn())
            add->setHidden(true);
    // The reload comes after the new list is in place, because the row count and the cells are
    // read from dataSource_.
    if (auto table = tableView())
        table->reloadData();
}

int DMNSubNameVC::numberOfRowsInSection(platform::TableView& /*table*/, int /*section*/) {
    return static_cast<int>(dataSource_.size());
}

std::shared_ptr<platform::TableViewCell>
DMNSubNameVC::cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(DMNSubNameCell::kReuseIdentifier, indexPath);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A cell of another class, or none, fails the cast and is returned as it came.
    if (auto subNameCell = std::dynamic_pointer_cast<DMNSubNameCell>(cell);
        subNameCell && row < dataSource_.size())
        subNameCell->setModel(dataSource_[row]);
    return cell;
}

void DMNSubNameVC::didSelectRowAtIndexPath(platform::TableView& /*table*/,
                                           const platform::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto owner = delegate();
    // A row outside the list, or a delegate that is gone, makes the pick do nothing, and the
    // screen stays open.
    if (!owner || row >= dataSource_.size())
        return;
    // The delegate may let go of the screen during the call, and dismissViewController still needs
    // it afterwards.
    const auto keep = self();
    // Whether the delegate hears picks is known only by asking it, so the screen closes right
    // after the call, in the same turn.
    if (platform::callOptional(owner.get(),
                               &DMNSubNameVCDelegate::didSelectedDMNSubNameVCTableViewWithResponse,
                               dataSource_[row]))
        dismissViewController(true);
}

void DMNSubNameVC::addSubName() {
    auto alert = platform::AlertController::make(std::string(kAddTitle), std::nullopt);
    alert->addTextField([](platform::TextField& field) { field.setPlaceholder(kAddPlaceholder); });
    alert->addAction(platform::AlertAction::make("取消", platform::AlertAction::Style::Destructive));
    const std::weak_ptr<DMNSubNameVC> weak = self();
    // The alert holds the action and the action holds this handler, so a strong reference to the
    // alert would form a ring that keeps all three alive.
    const std::weak_ptr<platform::AlertController> weakAlert = alert;
    alert->addAction(platform::AlertAction::make(
        "确认", platform::AlertAction::Style::Default, [weak, weakAlert](platform::AlertAction&) {
            auto screen = weak.lock();
            auto shown = weakAlert.lock();
            // The handler can run when either object is gone; it then sends nothing.
            if (!screen || !shown || shown->textFields().empty())
                return;
            screen->confirmNickName(shown->textFields().front()->text());
        }));
    presentViewController(alert, true);
}

void DMNSubNameVC::confirmNickName(const std::string& nickName) {
    view()->endEditing(true);
    // Counts UTF-16 units, not visible characters: "小号" is 2, and an emoji outside the basic plane
    // is also 2, so four of those fill the limit of 8 and a fifth is refused.
    const std::size_t length = platform::text::utf16Length(nickName);
    if (length >= 1 && length <= kNickNameMaxLength)
        addSubNameWithNickName(nickName);
    else
        DMNMessage::showMessage(std::string(kInvalidNickName));
}

void DMNSubNameVC::addSubNameWithNickName(const std::string& nickName) {
    // Shown before the request starts, so that either callback finds an overlay to take down.
    hud_ = platform::ProgressOverlay::show(view(), true);
    if (hud_)
        hud_->setBackgroundColor(kOverlayBackground);

    // A missing value leaves its key out rather than sending "".
    auto store = ShareVale::sharedInstance();
    platform::Dictionary fields;
    HTTP::setObjectForOPField(fields, SdkRequest::field(store->userName()), "z");
    HTTP::setObjectForOPField(fields, SdkRequest::field(store->gameID()), "c");
    HTTP::setObjectForOPField(fields, SdkRequest::field(store->chanelid()), "e");
    HTTP::setObjectForOPField(fields, SdkRequest::field(store->appID()), "f");
    // The name is a plain string that is always present, so unlike the stored values above it
    // needs no step for a missing one.
    HTTP::setObjectForOPField(fields, platform::Value(nickName), "x");

    const std::weak_ptr<DMNSubNameVC> weak = self();
    DMNNetTool::sharedInstance()->POST(
        SdkRequest::urlForPath(kAddPath), fields,
        [weak](const std::optional<platform::Value>& reply) {
            if (auto screen = weak.lock())
                screen->applyAddReply(reply);
        },
        [weak](const platform::Error& /*error*/) {
            if (auto screen = weak.lock())
                screen->hideHud();
        });
}

// Shared by both ends of the add request. Dropping the pointer makes a second call do nothing and
// lets hud() tell that no overlay is held.
void DMNSubNameVC::hideHud() {
    if (hud_)
        hud_->hide(true);
    hud_.reset();
}

void DMNSubNameVC::applyAddReply(const std::optional<platform::Value>& reply) {
    // Comes before the checks, so none of the early returns below can leave the overlay up.
    hideHud();
    // An empty reply changes nothing: the shown list stays and no message appears.
    if (!reply)
        return;
    if (!SdkRequest::statusIsOne(reply, "code")) {
        // The message is looked up only in an object. A "msg" of "已存在" shows as "小号已存在"; without a
        // text the line reads "小号(null)".
        const platform::Value* message = reply->isObject() ? reply->find("msg") : nullptr;
        DMNMessage::showMessage("小号" + ReplyValue::text(message).value_or("(null)"));
        return;
    }
    // The new list replaces the shown one. A missing (or null) "data" is an empty list; any
    // other value that is not a list names no sub-accounts, so the shown list stays.
    const platform::Value* data = reply->find("data");
    if (data && !data->isNull() && !data->isArray())
        return;
    showList(DMNSubNameModel::modelsWithReplyData(data));
}

void DMNSubNameVC::loginOut() {
    // Closing may release the last outside reference, and the delegate is read from this object
    // after that.
    const auto keep = self();
    dismissViewController(true);
    // The delegate hears of the sign-out after the dismissal was asked for, so it can present
    // something else without this screen waiting on its answer.
    if (auto owner = delegate())
        platform::callOptional(owner.get(), &DMNSubNameVCDelegate::DMNSubNameVCLoginOut);
}

// The names on the left are those the scene uses for its outlets and actions; changing one here
// means changing the scene too.
void DMNSubNameVC::registerClass() {
    platform::ClassRegistry::shared()
        .add<DMNSubNameVC>("DMNSubNameVC", "PVBaseVC")
        .outlet("nameL", &DMNSubNameVC::nameL_)
        .outlet("tableView", &DMNSubNameVC::tableView_)
        .outlet("addBtn", &DMNSubNameVC::addBtn_)
        .outlet("viewTop", &DMNSubNameVC::viewTop_)
        .outlet("viewMid", &DMNSubNameVC::viewMid_)
        .action("addSubName", &DMNSubNameVC::addSubName)
        .action("loginOut", &DMNSubNameVC::loginOut);
}

void SdkAccountClasses::registerDMNSubNameVC() {
    DMNSubNameVC::registerClass();
}
