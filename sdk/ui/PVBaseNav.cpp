/*
 * Gives a navigation stack a white bar and leaves the rotation rules to its screens. Loading runs
 * the platform's own step first and then initView.
 */
#include "sdk/ui/PVBaseNav.h"

#include "platform/ui/NavigationBar.h"

PVBaseNav::PVBaseNav(std::shared_ptr<platform::ViewController> root)
    : platform::NavigationController(std::move(root)) {}

void PVBaseNav::viewDidLoad() {
    NavigationController::viewDidLoad();
    initView();
}

void PVBaseNav::initView() {
    navigationBar()->setBarTintColor(platform::Color::white());
}

// An empty stack never occurs (the nav is made with a root); it answers the platform's defaults.
bool PVBaseNav::shouldAutorotate() {
    // The top screen is looked up at every question, so a push or pop changes the answer with no
    // state to update here. The two orientation methods below work the same way.
    auto top = topViewController();
    return top ? top->shouldAutorotate() : NavigationController::shouldAutorotate();
}

unsigned PVBaseNav::supportedInterfaceOrientations() {
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations()
               : NavigationController::supportedInterfaceOrientations();
}

platform::Orientation PVBaseNav::preferredInterfaceOrientationForPresentation() {
    auto top = topViewController();
    return top ? top->preferredInterfaceOrientationForPresentation()
               : NavigationController::preferredInterfaceOrientationForPresentation();
}
