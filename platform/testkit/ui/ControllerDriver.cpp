/*
 * Lets a test act on controllers by finding the view that stands for an action, bar item or row
 * and passing it to UiDriver, which taps or types. Lookups start from the application's windows
 * and follow each root controller through what it presents. There is no state of its own: every
 * call reads the controllers and tables as they are at that moment. A true result from a tap means
 * that the tap was sent, not that the intended view received it.
 */
#include "platform/testkit/ui/ControllerDriver.h"

#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform::testkit {

// Empty when the window has no root controller.
std::vector<std::shared_ptr<ViewController>> ControllerDriver::presentedChain(const Window& window) {
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto c = ViewController::rootViewController(window); c; c = c->presentedViewController())
        chain.push_back(c);
    return chain;
}

// Looks inside a navigation controller only when it is the last of the chain, and only one level
// deep. An empty navigation controller is returned itself; a window without a root gives null.
std::shared_ptr<ViewController> ControllerDriver::topController(const Window& window) {
    auto chain = presentedChain(window);
    if (chain.empty())
        return nullptr;
    auto top = chain.back();
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(top))
        if (auto inner = nav->topViewController())
            return inner;
    return top;
}

std::vector<std::shared_ptr<AlertController>> ControllerDriver::presentedAlerts() {
    std::vector<std::shared_ptr<AlertController>> alerts;
    auto windows = Application::shared()->windows();
    // Both loops run backwards: the last window is the front-most, and the last controller of a
    // chain was presented on top of the others.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto chain = presentedChain(**it);
        for (auto c = chain.rbegin(); c != chain.rend(); ++c)
            if (auto alert = std::dynamic_pointer_cast<AlertController>(*c))
                alerts.push_back(alert);
    }
    return alerts;
}

std::shared_ptr<AlertController> ControllerDriver::presentedAlert(const std::optional<std::string>& title) {
    // Without a title the first alert wins. With one, either the plain or the attributed title may
    // match, and among alerts with equal titles the front-most is returned.
    for (const auto& alert : presentedAlerts())
        if (!title || alert->alertTitle() == title ||
            (alert->attributedTitle() && alert->attributedTitle()->text() == *title))
            return alert;
    return nullptr;
}

// Moves the scheduler on by one full transition, so call it after the transition has begun.
void ControllerDriver::waitForTransitions() {
    UiDriver().advance(ViewController::kTransitionDuration);
}

bool ControllerDriver::tapAlertAction(const std::shared_ptr<AlertController>& alert,
                                      const std::string& title) {
    if (!alert)
        return false;
    for (const auto& action : alert->actions())
        if (action->title() == title) {
            // With equal titles only the first action is tried. The button lookup also loads the
            // alert's view if needed.
            auto button = alert->buttonForAction(*action);
            if (!button)
                return false;
            UiDriver().tap(button);
            // The alert runs the handler when its dismissal completes, so returning right after
            // the tap would be too early.
            waitForTransitions();
            return true;
        }
    return false;
}

// The index counts from zero, so with two fields 0 and 1 are accepted and 2 gives false.
bool ControllerDriver::typeIntoAlertField(const std::shared_ptr<AlertController>& alert, std::size_t index,
                                          const std::string& text) {
    if (!alert || index >= alert->textFields().size())
        return false;
    UiDriver().type(alert->textFields()[index], text);
    return true;
}

std::vector<std::string> ControllerDriver::navigationTitles(NavigationController& navigation) {
    std::vector<std::string> titles;
    for (const auto& c : navigation.viewControllers())
        titles.push_back(c->title());
    return titles;
}

bool ControllerDriver::tapBarItem(NavigationController& navigation, const BarButtonItem& item) {
    auto view = navigation.navigationBar()->viewForItem(item);
    if (!view)
        return false;
    // The search includes the view itself, so an item whose view is already a control is tapped
    // directly.
    auto controls =
        UiDriver().findAll([](const View& v) { return dynamic_cast<const Control*>(&v) != nullptr; }, view);
    UiDriver().tap(controls.empty() ? view : controls.front());
    return true;
}

// Loads the table only if it never has; a loaded table is not reloaded here.
int ControllerDriver::rowCount(TableView& table, int section) {
    if (!table.hasLoaded())
        table.reloadData();
    return table.numberOfRowsInSection(section);
}

std::vector<std::string> ControllerDriver::visibleRowTexts(TableView& table) {
    if (!table.hasLoaded())
        table.reloadData();
    std::vector<std::string> texts;
    for (const auto& cell : table.visibleCells()) {
        auto labels =
            UiDriver().findAll([](const View& v) { return dynamic_cast<const Label*>(&v) != nullptr; }, cell);
        // A cell without a label still adds an empty string, which keeps one text per visible cell
        // and the positions in step with visibleCells().
        texts.push_back(labels.empty() ? std::string() : UiDriver::textOf(*labels.front()));
    }
    return texts;
}

bool ControllerDriver::selectRow(TableView& table, int row, int section) {
    if (!table.hasLoaded())
        table.reloadData();
    // The index path takes the section first, the reverse of this method's parameters.
    auto cell = table.cellForRowAtIndexPath({section, row});
    if (!cell)
        return false;
    UiDriver().tap(cell);
    return true;
}

} // namespace platform::testkit
