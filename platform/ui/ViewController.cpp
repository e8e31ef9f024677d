/*
 * Loads a controller's view on demand, moves the controller through its appearance states and
 * links it to children and presented controllers. Presenting and dismissing change the links and
 * begin the appearance changes at once; a block queued on the main scheduler ends them later, so
 * each begin is paired with a delayed end. Strong pointers run from parent to child and from
 * presenter to presented, with weak pointers back, so these links form no ownership cycle.
 * Presentation links sit on the top ancestor of a controller tree, and a window reaches that tree
 * through RootSlot.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRoot.h"

#include <algorithm>

namespace platform {

namespace {

// The window's root: the window owns it, it owns the controller. The rotation and status-bar
// questions go to the controller that shows in front.
class RootSlot : public WindowRoot {
public:
    explicit RootSlot(std::shared_ptr<ViewController> controller) : controller_(std::move(controller)) {}

    std::shared_ptr<View> rootView() override { return controller_->view(); }
    void rootWillAppear() override { controller_->beginAppearanceTransition(true, false); }
    void rootDidAppear() override { controller_->endAppearanceTransition(); }
    bool shouldAutorotate() override { return controller_->frontController()->shouldAutorotate(); }
    unsigned supportedOrientations() override {
        return controller_->frontController()->supportedInterfaceOrientations();
    }
    Orientation preferredOrientation() override {
        return controller_->frontController()->preferredInterfaceOrientationForPresentation();
    }
    // The root hears of the new size first, then each controller up the presented chain, whether
    // or not it covers the one below.
    void sizeWillChange(Size size) override {
        for (auto c = controller_; c; c = c->presentedViewController())
            c->viewWillTransitionToSize(size);
    }
    bool prefersStatusBarHidden() override {
        return controller_->frontController()->prefersStatusBarHidden();
    }

    const std::shared_ptr<ViewController>& controller() const { return controller_; }

private:
    std::shared_ptr<ViewController> controller_;
};

// Unanimated work is also queued rather than run here, so the did-callbacks and the completion
// come after the caller has returned.
void afterTransition(bool animated, std::function<void()> work) {
    if (animated)
        Scheduler::main().postAfter(ViewController::kTransitionDuration, std::move(work));
    else
        Scheduler::main().post(std::move(work));
}

std::string describe(const ViewController& c) {
    return std::string(c.className());
}

} // namespace

bool coversPresenter(PresentationStyle style) {
    // Relies on the numbering of the enum: CurrentContext is 3 and still covers, Custom is 4 and
    // does not. A new style must be numbered on the right side of that limit.
    return static_cast<int>(style) <= static_cast<int>(PresentationStyle::CurrentContext);
}

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

// ---- view -----------------------------------------------------------------------------------

std::shared_ptr<View> ViewController::view() {
    // While loadView runs, a nested call returns whatever view is set so far, possibly null,
    // instead of starting the load again.
    if (view_ || loadingView_)
        return view_;
    const auto keep = self();
    loadingView_ = true;
    loadView();
    if (!view_)
        setView(std::make_shared<View>(Screen::main().bounds()));
    // Cleared before viewDidLoad, which can already call view() and get the finished view through
    // the early return above.
    loadingView_ = false;
    viewDidLoad();
    didLoadView();
    return view_;
}

void ViewController::setView(const std::shared_ptr<View>& view) {
    if (view_ == view)
        return;
    if (view_)
        view_->setOwningController(nullptr);
    view_ = view;
    if (view_)
        view_->setOwningController(std::static_pointer_cast<Responder>(shared_from_this()));
}

void ViewController::loadView() {
    if (viewLoader_) {
        // Calling a copy keeps the running function alive even if it replaces the controller's
        // loader.
        auto loader = viewLoader_;
        if (auto loaded = loader(*this))
            setView(loaded);
    }
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (view_)
        if (auto super = view_->superview())
            return super;
    return nullptr;
}

// ---- appearance -----------------------------------------------------------------------------

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const {
    std::vector<std::shared_ptr<ViewController>> showing;
    if (!view_)
        return showing;
    // Reads view_ directly, so asking which children show does not load a view. A child without a
    // loaded view is left out.
    for (const auto& child : children_)
        if (child->view_ && child->view_->isDescendantOf(*view_))
            showing.push_back(child);
    return showing;
}

// The state moves before the callback runs, so a nested call in the same direction returns early.
// A change may be reversed midway: from Appearing, a call with false goes to Disappearing and
// viewDidAppear is skipped. The children are collected after the controller's own callback, so
// changes it makes to them count.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    const auto keep = self();
    if (appearing) {
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing)
            return;
        appearance_ = Appearance::Appearing;
        transitionAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)
            return;
        appearance_ = Appearance::Disappearing;
        transitionAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (const auto& child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

// The current state decides which callback runs, not the call that queued this one. After
// begin(true), begin(false), end, end, the first end reports viewDidDisappear and the second finds
// Disappeared and returns.
void ViewController::endAppearanceTransition() {
    const auto keep = self();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    for (const auto& child : appearanceChildren())
        child->endAppearanceTransition();
}

// ---- title and navigation -------------------------------------------------------------------

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem()->setTitle(title);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
    if (!navigationItem_)
        navigationItem_ = std::make_shared<NavigationItem>();
    return navigationItem_;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p))
            return nav;
    return nullptr;
}

// ---- children -------------------------------------------------------------------------------

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_.lock().get() == this)
        return;
    // `child` may be the old parent's own entry, which the removal erases: use the copy from here.
    const auto adopted = child; // NOLINT(performance-unnecessary-copy-initialization)
    // The old parent is left completely, with both move callbacks given null, before the new
    // parent is announced. The will-callback runs before the child is listed and the did-callback
    // after both links are set.
    adopted->removeFromParentViewController();
    adopted->willMoveToParentViewController(this);
    children_.push_back(adopted);
    adopted->parent_ = self();
    adopted->didMoveToParentViewController(this);
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent)
        return;
    // The parent's list may hold the last strong pointer, and erasing it would destroy this
    // controller before the final callback.
    const auto keep = self();
    willMoveToParentViewController(nullptr);
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

// ---- presentation ---------------------------------------------------------------------------

std::shared_ptr<ViewController> ViewController::topAncestor() {
    auto top = self();
    for (auto p = top->parent_.lock(); p; p = p->parent_.lock())
        top = p;
    return top;
}

std::shared_ptr<ViewController> ViewController::topAncestor() const {
    return const_cast<ViewController*>(this)->topAncestor();
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    return topAncestor()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    return topAncestor()->presenting_.lock();
}

// Starts at this controller, not at its top ancestor. If it presents A full screen and A presents
// B with the custom style, A is in front; if B then presents C full screen, C is.
std::shared_ptr<ViewController> ViewController::frontController() {
    auto front = self();
    for (auto c = presented_; c; c = c->presented_)
        if (coversPresenter(c->presentationStyle_))
            front = c;
    return front;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller)
        return;
    auto presenter = topAncestor();
    if (presenter->presented_) {
        log::write("controller: refused to present " + describe(*controller) + ": " + describe(*presenter) +
                   " already presents " + describe(*presenter->presented_));
        return;
    }
    if (controller == presenter || controller->presenting_.lock() || controller->parent_.lock()) {
        log::write("controller: refused to present " + describe(*controller) +
                   ": it is already presented or is a child");
        return;
    }
    // The window is looked up through view_, so a presenter whose view is not loaded is refused
    // rather than loaded.
    auto window = presenter->view_ ? presenter->view_->window() : nullptr;
    if (!window) {
        log::write("controller: refused to present " + describe(*controller) + ": " + describe(*presenter) +
                   " is not in a window");
        return;
    }

    // The links are set before the view is loaded, so viewDidLoad can already ask who presents it.
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    const bool covers = coversPresenter(controller->presentationStyle_);
    auto view = controller->view();
    view->setFrame(window->bounds());
    window->addSubview(view);

    if (covers)
        controller->turnInterfaceForPresentation();

    controller->beginAppearanceTransition(true, animated);
    if (covers)
        presenter->beginAppearanceTransition(false, animated);
    // The captured pointers keep both controllers alive until the transition ends. The captured
    // covers value keeps the presenter's begin and end paired even if the style is changed
    // meanwhile.
    afterTransition(animated, [controller, presenter, covers, completion = std::move(completion)] {
        controller->endAppearanceTransition();
        if (covers)
            presenter->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto top = topAncestor();
    // A tree that presents something is the presenter; otherwise the one that presents it is. If R
    // presents A and A presents B, a call on R removes A and B, while a call on A or on B removes
    // only B.
    std::shared_ptr<ViewController> presenter = top->presented_ ? top : top->presenting_.lock();
    if (!presenter) {
        if (completion)
            Scheduler::main().post(std::move(completion));
        return;
    }

    // Collected before the links are cut, because presented_ may be the last owner of each
    // controller. The first entry is the one the presenter itself presented.
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto c = presenter->presented_; c; c = c->presented_)
        chain.push_back(c);
    // Cut every link now: the presenter may present again before the views have gone.
    presenter->presented_.reset();
    for (const auto& c : chain) {
        c->presenting_.reset();
        c->presented_.reset();
    }

    const auto presenterWindow = presenter->view_ ? presenter->view_->window() : nullptr;
    // Only the first entry could have made the presenter disappear; later entries covered
    // controllers that are leaving too.
    const bool reappears =
        coversPresenter(chain.front()->presentationStyle_) && presenterWindow && presenterWindow->isVisible();
    turnInterfaceAfterDismissal(chain, *presenter);
    // Front first. A controller already covered by the next one has disappeared, so its call does
    // nothing.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    if (reappears)
        presenter->beginAppearanceTransition(true, animated);

    if (!animated)
        for (const auto& c : chain)
            if (c->view_)
                c->view_->removeFromSuperview();
    afterTransition(animated, [chain, presenter, reappears, completion = std::move(completion)] {
        for (const auto& c : chain) {
            // A controller presented again meanwhile keeps its view where it now is.
            if (c->view_ && !c->presenting_.lock())
                c->view_->removeFromSuperview();
            c->endAppearanceTransition();
        }
        if (reappears)
            presenter->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void ViewController::turnInterfaceForPresentation() {
    auto front = frontController();
    Screen& screen = Screen::main();
    const Orientation before = screen.orientation();
    const bool accepted = (front->supportedInterfaceOrientations() & maskOf(before)) != 0;
    // A controller that refuses rotation goes on to its preferred orientation even when the
    // current one is supported.
    if (accepted && front->shouldAutorotate())
        return;
    const Orientation preferred = front->preferredInterfaceOrientationForPresentation();
    if (preferred == before || preferred == Orientation::Unknown)
        return;
    screen.turnInterface(preferred);
    // The turn is recorded only if it took effect, so a dismissal does not undo a turn that never
    // happened.
    if (screen.orientation() != preferred)
        return;
    turnedFrom_ = before;
    turnedTo_ = preferred;
}

void ViewController::turnInterfaceAfterDismissal(const std::vector<std::shared_ptr<ViewController>>& chain,
                                                 ViewController& presenter) {
    Screen& screen = Screen::main();
    const Orientation now = screen.orientation();
    // Undo the turns of the chain, front first, as long as nothing else has turned the interface
    // since (the user may have rotated a screen that rotates).
    Orientation back = now;
    bool covered = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto& c = *it;
        covered = covered || coversPresenter(c->presentationStyle_);
        // If A turned portrait to landscape and B turned it back to portrait, the walk starts at
        // portrait, B's record gives landscape and A's gives portrait, so nothing needs turning. A
        // record whose target does not match is skipped.
        if (c->turnedFrom_ && c->turnedTo_ == back)
            back = *c->turnedFrom_;
        // Dropped even when unused, so that a later presentation of the same controller starts
        // without an old record.
        c->turnedFrom_.reset();
    }
    const auto window = presenter.view_ ? presenter.view_->window() : nullptr;
    if (!covered || !window || !window->isVisible())
        return;
    // The links are already cut, so the walk from the root ends before the dismissed controllers.
    // The presenter answers when the window's root is not a controller.
    auto root = rootViewController(*window);
    const auto shown = root ? root->frontController() : presenter.frontController();
    const unsigned supported = shown->supportedInterfaceOrientations();
    if (back != now && (supported & maskOf(back)) != 0)
        screen.turnInterface(back);
    else if ((supported & maskOf(now)) == 0)
        screen.turnInterface(shown->preferredInterfaceOrientationForPresentation());
}

// ---- rotation and windows -------------------------------------------------------------------

void ViewController::viewWillTransitionToSize(Size size) {
    // Iterates over a copy, because a child may add or remove siblings while it handles the call.
    for (const auto& child : std::vector<std::shared_ptr<ViewController>>(children_))
        child->viewWillTransitionToSize(size);
}

void ViewController::setRootViewController(Window& window,
                                           const std::shared_ptr<ViewController>& controller) {
    // Each RootSlot is a new object, so the window would take the same controller for a new root
    // and install its view again.
    if (auto current = rootViewController(window); current == controller)
        return;
    window.setRoot(controller ? std::make_shared<RootSlot>(controller) : nullptr);
}

std::shared_ptr<ViewController> ViewController::rootViewController(const Window& window) {
    if (auto slot = dynamic_cast<RootSlot*>(window.root().get()))
        return slot->controller();
    return nullptr;
}

} // namespace platform
