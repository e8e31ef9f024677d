/*
 * Shows a root's view beneath the window's other subviews and tracks visibility and the first
 * responder. Installation needs both a root and a visible window, so setRoot and setHidden each
 * lead to installRoot, whichever comes last. The root hears will-appear during installation and
 * did-appear from a queued block.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace platform {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
    // The base version is named because Window::setHidden calls shared_from_this, which cannot
    // work before a shared_ptr owns the window.
    View::setHidden(true);
    stamp_ = Application::registerWindow(*this);
}

Window::~Window() {
    Application::unregisterWindow(*this);
}

std::shared_ptr<Window> Window::window() const {
    return std::static_pointer_cast<Window>(std::const_pointer_cast<Object>(weak_from_this().lock()));
}

std::shared_ptr<Responder> Window::nextResponder() const {
    return Application::shared();
}

void Window::setHidden(bool hidden) {
    const bool wasHidden = isHidden();
    View::setHidden(hidden);
    if (wasHidden == hidden)
        return;
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    if (!hidden) {
        stamp_ = Application::shared()->windowBecameVisible(self);
        markSubtreeNeedsLayout();
        installRoot();
    } else {
        Application::shared()->windowBecameHidden(self);
    }
}

void Window::makeKeyAndVisible() {
    makeKey();
    setHidden(false);
}

void Window::makeKey() {
    Application::shared()->setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const {
    return Application::shared()->keyWindow().get() == this;
}

void Window::setRoot(const std::shared_ptr<WindowRoot>& root) {
    if (root == root_)
        return;
    if (auto old = installedRootView_.lock())
        old->removeFromSuperview();
    installedRootView_.reset();
    root_ = root;
    if (isVisible())
        installRoot();
}

void Window::installRoot() {
    // Hiding leaves the root's view in place, so showing the window again stops here and does not
    // repeat rootWillAppear.
    if (!root_ || installedRootView_.lock())
        return;
    auto view = root_->rootView();
    if (!view)
        return;
    view->setFrame(bounds());
    insertSubview(view, 0);
    installedRootView_ = view;
    root_->rootWillAppear();
    std::weak_ptr<WindowRoot> weakRoot = root_;
    std::weak_ptr<Window> weakSelf = std::static_pointer_cast<Window>(shared_from_this());
    Scheduler::main().post([weakRoot, weakSelf] {
        auto root = weakRoot.lock();
        auto self = weakSelf.lock();
        // The root may have been replaced or the window hidden since the block was queued;
        // did-appear is then dropped.
        if (root && self && self->root_ == root && self->isVisible())
            root->rootDidAppear();
    });
}

EdgeInsets Window::safeAreaInsets() const {
    return Screen::main().safeAreaInsets();
}

bool Window::makeFirstResponder(const std::shared_ptr<Responder>& responder) {
    auto current = firstResponder_.lock();
    if (current == responder)
        return true;
    // A refusal leaves the current responder in place. Passing null only clears it, under the same
    // condition.
    if (current && (!current->canResignFirstResponder() || !current->resignFirstResponder()))
        return false;
    firstResponder_ = responder;
    return true;
}

void Window::forgetFirstResponder(const View& view) {
    if (firstResponder_.lock().get() == &view)
        firstResponder_.reset();
}

} // namespace platform
