/*
 * Keeps a stack of child controllers and shows the last one's view in a container, behind the bar.
 * Push and pop change children_ first; once the view is loaded, showOnTop puts the incoming view
 * in place and transition makes the appearance calls and takes the outgoing view out. A root given
 * at construction waits in pendingRoot_ until adoptRoot puts it on the stack.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace platform {

namespace {

// The navigation controller's view: lays its content out whenever it is laid out.
class NavigationView : public View {
public:
    NavigationView(const Rect& frame, std::weak_ptr<NavigationController> owner)
        : View(frame), owner_(std::move(owner)) {}
    void layoutSubviews() override {
        if (auto owner = owner_.lock())
            owner->layoutContent();
    }

private:
    // Weak because the controller owns this view; a strong pointer back would keep both alive.
    std::weak_ptr<NavigationController> owner_;
};

} // namespace

NavigationController::NavigationController() = default;

// The root is only stored here: pushing it needs shared_from_this, which does not work inside a
// constructor.
NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : pendingRoot_(std::move(root)) {}

void NavigationController::adoptRoot() {
    if (!pendingRoot_)
        return;
    // Emptied before the push, since pushViewController calls adoptRoot again and that inner call
    // must find nothing to do.
    auto root = std::move(pendingRoot_);
    pendingRoot_.reset();
    if (children_.empty())
        pushViewController(root, false);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::viewControllers() {
    adoptRoot();
    return children_;
}

std::shared_ptr<ViewController> NavigationController::topViewController() {
    adoptRoot();
    return children_.empty() ? nullptr : children_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() {
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    // Only the top controller can be reported, and only while its view is inside this container;
    // the screens below it are left out.
    if (children_.empty() || !viewIfLoaded())
        return {};
    const auto& top = children_.back();
    if (top->viewIfLoaded() && top->viewIfLoaded()->isDescendantOf(*viewIfLoaded()))
        return {top};
    return {};
}

bool NavigationController::isShowing() const {
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

// ---- view -----------------------------------------------------------------------------------

void NavigationController::loadView() {
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    auto container = std::make_shared<NavigationView>(Screen::main().bounds(), self);
    bar_ = std::make_shared<NavigationBar>();
    bar_->setHidden(barHidden_);
    container->addSubview(bar_);
    // The view must be set before layoutContent, which does nothing while viewIfLoaded is null.
    setView(container);
    layoutContent();
}

void NavigationController::didLoadView() {
    // Controllers pushed before the view existed were only added to the stack, so the top one's
    // view is put in place here.
    if (auto top = topViewController())
        showOnTop(top, nullptr);
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    // Asking for the view loads it if needed, and loading creates bar_.
    view();
    return bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
    // Remembered even without a bar, so that loadView can apply it to the one it makes.
    barHidden_ = hidden;
    if (bar_)
        bar_->setHidden(hidden);
}

Rect NavigationController::navigationBarFrame() const {
    const auto v = viewIfLoaded();
    const double width = v ? v->bounds().width() : Screen::main().bounds().width();
    const double inset = Screen::main().safeAreaInsets().top;
    // The bar starts below the top safe area: an inset of 47 puts it at y 47, and an inset of 0 at
    // y 20.
    return {0, inset > 0 ? inset : 20, width, NavigationBar::kHeight};
}

void NavigationController::layoutContent() {
    auto v = viewIfLoaded();
    if (!v || !bar_)
        return;
    bar_->setFrame(navigationBarFrame());
    // The top view gets the full bounds and so extends behind the bar. It is left alone if it has
    // been moved to another parent.
    if (!children_.empty())
        if (auto topView = children_.back()->viewIfLoaded(); topView && topView->superview() == v)
            topView->setFrame(v->bounds());
}

void NavigationController::showOnTop(const std::shared_ptr<ViewController>& incoming,
                                     const std::shared_ptr<View>& below) {
    auto container = viewIfLoaded();
    auto incomingView = incoming->view();
    incomingView->setFrame(container->bounds());
    const auto& subs = container->subviews();
    // The new view takes the index of the view it must lie behind. A push onto {A, bar} gives {A,
    // B, bar}; a pop from {B, bar} with B as below gives {A, B, bar}, so B still covers A until it
    // is removed.
    std::size_t index = std::find(subs.begin(), subs.end(), below ? below : bar_) - subs.begin();
    container->insertSubview(incomingView, std::min(index, subs.size()));
    bar_->setItem(incoming->navigationItem());
}

// ---- stack ----------------------------------------------------------------------------------

void NavigationController::transition(const std::shared_ptr<ViewController>& incoming,
                                      const std::shared_ptr<ViewController>& outgoing, bool animated) {
    // Read once, so that the end calls in finish match the begin calls made here even if the
    // controller's own appearance changes in between.
    const bool showing = isShowing();
    if (showing) {
        incoming->beginAppearanceTransition(true, animated);
        if (outgoing)
            outgoing->beginAppearanceTransition(false, animated);
    }
    auto removeOutgoing = [](const std::shared_ptr<NavigationController>& nav,
                             const std::shared_ptr<ViewController>& out) {
        // Still needed when the same screen came back on top meanwhile.
        if (!out || nav->topViewController() == out)
            return;
        if (auto v = out->viewIfLoaded(); v && v->superview() == nav->viewIfLoaded())
            v->removeFromSuperview();
    };
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    // Without a visible animation the outgoing view goes at once; otherwise it stays until finish
    // runs.
    if (!animated || !showing)
        removeOutgoing(self, outgoing);
    if (!showing)
        return;
    // Holding strong pointers keeps all three controllers alive until the end calls. It is posted
    // even when not animated, so the end calls come in a later block than the begin calls. A
    // second removal does no harm, as the superview check fails by then.
    auto finish = [self, incoming, outgoing, removeOutgoing] {
        removeOutgoing(self, outgoing);
        incoming->endAppearanceTransition();
        if (outgoing)
            outgoing->endAppearanceTransition();
    };
    if (animated)
        Scheduler::main().postAfter(kTransitionDuration, finish);
    else
        Scheduler::main().post(finish);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    adoptRoot();
    if (!controller || controller.get() == this || controller->parentViewController() ||
        controller->presentingViewController()) {
        log::write("navigation: refused to push a controller that already has a place");
        return;
    }
    const auto keep = shared_from_this();
    auto outgoing = children_.empty() ? nullptr : children_.back();
    // The stack changes even when no view is loaded; didLoadView shows the top controller later.
    addChildViewController(controller);
    if (!isViewLoaded())
        return;
    showOnTop(controller, nullptr);
    transition(controller, outgoing, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    adoptRoot();
    // The root cannot be popped: with one controller or none the result is null.
    if (children_.size() < 2)
        return nullptr;
    const auto keep = shared_from_this();
    auto outgoing = children_.back();
    auto incoming = children_[children_.size() - 2];
    // Must come before transition, which keeps the outgoing view if that controller is still on
    // top of the stack.
    outgoing->removeFromParentViewController();
    if (!isViewLoaded())
        return outgoing;
    showOnTop(incoming, outgoing->viewIfLoaded());
    transition(incoming, outgoing, animated);
    return outgoing;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    adoptRoot();
    std::vector<std::shared_ptr<ViewController>> popped;
    if (children_.size() < 2)
        return popped;
    // The screens between the root and the top leave quietly; the top one pops as usual.
    while (children_.size() > 2) {
        // Each removal moves the next screen to index 1: {root, A, B, C} loses A, then B, and the
        // result lists A, B, C. The middle screens get no appearance calls from here.
        auto middle = children_[1];
        if (auto v = middle->viewIfLoaded(); v && v->superview() == viewIfLoaded())
            v->removeFromSuperview();
        middle->removeFromParentViewController();
        popped.push_back(middle);
    }
    popped.push_back(popViewController(animated));
    return popped;
}

} // namespace platform
