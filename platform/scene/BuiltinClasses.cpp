/*
 * Enters the platform's own classes in a ClassRegistry under the names scene files use, each with
 * its base, outlets and awake step. ClassRegistry::shared() runs it while building the registry,
 * so classes a program adds there come later and replace an entry of the same name. Bases are
 * given as plain text and followed at lookup, so a misspelt one raises no error here: the search
 * just ends there.
 */
#include "platform/scene/BuiltinClasses.h"

#include "platform/kit/CountDownButton.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/web/PageView.h"
#include "platform/web/WebView.h"

namespace platform {

void registerBuiltinClasses(ClassRegistry& registry) {
    registry.add<View>("View");
    registry.add<Control>("Control", "View");
    registry.add<Label>("Label", "View");
    registry.add<Button>("Button", "Control");
    registry.add<CountDownButton>("CountDownButton", "Button");
    registry.add<ImageView>("ImageView", "View");
    registry.add<ActivityIndicator>("ActivityIndicator", "View");
    // Replaces any default factory, so a blur view created by name is dark in either creation
    // mode.
    registry.add<BlurView>("BlurView", "View").factory([](CreationMode) {
        return std::make_shared<BlurView>(BlurView::Style::Dark);
    });
    registry.add<ScrollView>("ScrollView", "View");
    registry.add<TextField>("TextField", "Control").outlet("delegate", &TextField::setDelegate);
    registry.add<TextView>("TextView", "ScrollView").outlet("delegate", &TextView::setDelegate);
    registry.add<TableView>("TableView", "ScrollView")
        .outlet("dataSource", &TableView::setDataSource)
        .outlet("delegate", &TableView::setDelegate);
    // A cell class registered on this base without an awake step of its own gets this one.
    registry.add<TableViewCell>("TableViewCell", "View").awake(&TableViewCell::awakeFromNib);
    registry.add<PageView>("PageView", "View").outlet("delegate", &PageView::setDelegate);
    registry.add<WebView>("WebView", "View")
        .outlet("navigationDelegate", &WebView::setNavigationDelegate)
        .outlet("uiDelegate", &WebView::setUIDelegate);
    // Has no base, so the lookup chain of controllers ends here and never reaches "View".
    registry.add<ViewController>("PlatformViewController").awake(&ViewController::awakeFromNib);
    registry.add<NavigationController>("NavigationController", "PlatformViewController");
}

} // namespace platform
