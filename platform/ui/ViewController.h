#pragma once
// A view controller: owns one view tree (loaded on first use, from a scene or in code), its child
// controllers and what it presents; hears the appearance callbacks; answers the rotation and
// status-bar questions.
//
// Appearance: each controller is Disappeared, Appearing, Appeared or Disappearing, and a callback
// only runs when it moves that state on, so no callback ever runs twice in a row.
//   - a window shown with a root: will-appear at once, did-appear on the next turn;
//   - push and pop: the incoming controller appears, the outgoing one disappears; the did-callbacks
//     come after kTransitionDuration when animated, on the next turn when not;
//   - full-screen presentation (and dismissal) makes the presenter disappear (and reappear); the
//     custom style leaves the presenter alone;
//   - child controllers get their parent's callbacks while their views are inside the parent's.
//
// Presentation: presenting from a controller that has a parent presents from its top ancestor
// (a screen inside a navigation controller presents from the navigation controller). Presenting
// while that ancestor already presents is refused with a log line. Dismissing on a controller that
// presents dismisses what it presents; on a presented controller, or any controller inside one,
// it dismisses that whole presented stack. The presenter link is cut when the dismissal starts;
// the dismissed views stay in the window until the transition ends.
//
// Orientation: a covering presentation shows the presented screen in an orientation it accepts.
// The interface turns to the front presented controller's preferred orientation when the current
// one is not among its supported orientations, or when it does not rotate (shouldAutorotate no):
// a screen that refuses rotation is shown in its preferred orientation. The dismissal turns the
// interface back to where it was, when nothing else turned it meanwhile and the controller shown
// again supports it; otherwise, when the current orientation is not one the controller shown
// again supports, to that controller's preferred orientation.

#include "platform/gfx/Geometry.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class View;
class Window;
class NavigationController;
class NavigationItem;

// Numbered as the platform numbers them; styles 0-3 cover the presenter, the others do not.
enum class PresentationStyle {
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    Custom = 4,
    OverFullScreen = 5,
    OverCurrentContext = 6
};
// A recorded choice only: no transition is drawn.
enum class TransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

class ViewController : public Responder {
public:
    // Present, dismiss, push and pop take this long when animated.
    static constexpr double kTransitionDuration = 0.3;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    ~ViewController() override;
    std::string_view className() const override { return "PlatformViewController"; }

    // ---- view ----
    // Loads the view on first use (loadView, then viewDidLoad).
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(const std::shared_ptr<View>& view);
    // Default: the scene's view when a view loader is set, else a plain view of the screen's size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    // Set by scene files: builds the view tree with every connection made.
    using ViewLoader = std::function<std::shared_ptr<View>(ViewController&)>;
    void setViewLoader(ViewLoader loader) { viewLoader_ = std::move(loader); }
    // After a scene file has made every connection of the controller itself.
    virtual void awakeFromNib() {}

    // ---- appearance ----
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    Appearance appearance() const { return appearance_; }
    // For containers: start and end an appearance change (forwarded to the children that show).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // ---- title and navigation ----
    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    virtual void setTitle(const std::string& title);
    std::shared_ptr<NavigationItem> navigationItem();
    // The nearest navigation controller among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;

    // ---- children ----
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // The caller puts the child's view where it belongs.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}

    // ---- presentation ----
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // With nothing to dismiss, only the completion runs (on the next turn).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // What this controller's top ancestor presents, and who presents it.
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    PresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(PresentationStyle style) { presentationStyle_ = style; }
    TransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(TransitionStyle style) { transitionStyle_ = style; }

    // A push segue of a scene file is about to show `destination`.
    virtual void prepareForSegue(const std::string& /*identifier*/, ViewController& /*destination*/,
                                 Object* /*sender*/) {}

    // ---- rotation, size, status bar, memory ----
    virtual bool shouldAutorotate() { return true; }
    virtual unsigned supportedInterfaceOrientations() { return OrientationMaskAllButUpsideDown; }
    virtual Orientation preferredInterfaceOrientationForPresentation() { return Orientation::Portrait; }
    // The interface turns to `size`; the default tells the children.
    virtual void viewWillTransitionToSize(Size size);
    virtual bool prefersStatusBarHidden() { return false; }
    virtual void didReceiveMemoryWarning() {}
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { adjustsInsets_ = adjusts; }

    // ---- windows ----
    // The window owns its root controller; setting one while the window shows installs its view.
    static void setRootViewController(Window& window, const std::shared_ptr<ViewController>& controller);
    static std::shared_ptr<ViewController> rootViewController(const Window& window);
    // The controller that shows in front: the last covering controller of the presented chain
    // (or the root itself), asked the rotation questions.
    std::shared_ptr<ViewController> frontController();

    // Touches pass from the controller to its view's superview.
    std::shared_ptr<Responder> nextResponder() const override;

protected:
    // The children that share this controller's appearance (a navigation controller: its top).
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;
    // Runs after viewDidLoad, when the view is in place (containers install their children's views).
    virtual void didLoadView() {}

private:
    std::shared_ptr<ViewController> self() {
        return std::static_pointer_cast<ViewController>(shared_from_this());
    }
    std::shared_ptr<ViewController> topAncestor();
    std::shared_ptr<ViewController> topAncestor() const;
    void turnInterfaceForPresentation();
    static void turnInterfaceAfterDismissal(const std::vector<std::shared_ptr<ViewController>>& chain,
                                            ViewController& presenter);

    std::shared_ptr<View> view_;
    ViewLoader viewLoader_;
    bool loadingView_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool transitionAnimated_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    PresentationStyle presentationStyle_ = PresentationStyle::FullScreen;
    TransitionStyle transitionStyle_ = TransitionStyle::CoverVertical;
    bool adjustsInsets_ = true;
    // Set on a presented controller whose presentation turned the interface.
    std::optional<Orientation> turnedFrom_;
    Orientation turnedTo_ = Orientation::Unknown;

    friend class NavigationController;
};

// Whether a presentation style covers the presenter (which then disappears).
bool coversPresenter(PresentationStyle style);

} // namespace platform
