#pragma once
// A navigation controller: a stack of controllers (its children) of which the top one shows,
// under a navigation bar that shows the top one's navigation item. Its view holds the top
// controller's view (the full bounds) and the bar in front (height 44, below the status bar).
//
// Push and pop send the appearance callbacks only while the navigation controller itself shows;
// the outgoing view leaves when the transition ends. Pushing or popping a stack that is not on
// screen (never shown, or dismissed) only changes the stack.

#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace platform {

class NavigationBar;

class NavigationController : public ViewController {
public:
    NavigationController();
    // The root becomes the first screen of the stack on first use.
    explicit NavigationController(std::shared_ptr<ViewController> root);
    std::string_view className() const override { return "NavigationController"; }

    std::vector<std::shared_ptr<ViewController>> viewControllers();
    std::shared_ptr<ViewController> topViewController();
    // What this controller presents, else the top of the stack.
    std::shared_ptr<ViewController> visibleViewController();

    // A controller that is already in a stack or has another parent is refused (logged).
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The popped controller, or nothing when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The bar's frame: below the status bar (the top safe-area inset, else 20 points).
    Rect navigationBarFrame() const;

    void loadView() override;
    // Lays the bar and the top view out in the view's bounds.
    void layoutContent();

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    void didLoadView() override;

private:
    void adoptRoot();
    bool isShowing() const;
    void showOnTop(const std::shared_ptr<ViewController>& incoming, const std::shared_ptr<View>& below);
    void transition(const std::shared_ptr<ViewController>& incoming,
                    const std::shared_ptr<ViewController>& outgoing, bool animated);

    std::shared_ptr<ViewController> pendingRoot_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
};

} // namespace platform
