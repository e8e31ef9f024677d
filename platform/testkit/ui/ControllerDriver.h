#pragma once
// Test operations on controllers: the presented chain of a window, alerts by title, navigation
// stacks and bar items, table rows. Taps go through the UI driver (hit-tested), so whatever lies
// in front catches them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class AlertController;
class BarButtonItem;
class NavigationController;
class TableView;
class TableViewCell;
class ViewController;
class Window;
} // namespace platform

namespace platform::testkit {

class ControllerDriver {
public:
    // The root controller of the window and what it presents, in order (root first).
    static std::vector<std::shared_ptr<ViewController>> presentedChain(const Window& window);
    // The last of the chain, or inside a navigation controller its top.
    static std::shared_ptr<ViewController> topController(const Window& window);
    // Every alert presented in any window, front-most window first; with a title, only those.
    static std::vector<std::shared_ptr<AlertController>> presentedAlerts();
    static std::shared_ptr<AlertController>
    presentedAlert(const std::optional<std::string>& title = std::nullopt);

    // Taps the button of the action with that title and waits for the alert to go (the
    // transition), so the handler has run on return. False when there is no such action.
    static bool tapAlertAction(const std::shared_ptr<AlertController>& alert, const std::string& title);
    // Types into the alert's text field number `index`.
    static bool typeIntoAlertField(const std::shared_ptr<AlertController>& alert, std::size_t index,
                                   const std::string& text);

    static std::vector<std::string> navigationTitles(NavigationController& navigation);
    // Taps a bar item of the navigation controller's bar: its first control inside its view
    // (a custom view's button), else the view itself. False when the item is not in the bar.
    static bool tapBarItem(NavigationController& navigation, const BarButtonItem& item);

    static int rowCount(TableView& table, int section = 0);
    // The texts of the visible rows (the text label of default cells, else the first label found).
    static std::vector<std::string> visibleRowTexts(TableView& table);
    // Taps the row's cell as a finger would; false when the row has no visible cell.
    static bool selectRow(TableView& table, int row, int section = 0);

    // Lets the transitions that are under way end.
    static void waitForTransitions();
};

} // namespace platform::testkit
