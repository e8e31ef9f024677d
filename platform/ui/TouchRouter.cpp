#include "platform/ui/TouchRouter.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

std::shared_ptr<Control> nearestControl(const std::shared_ptr<View>& view) {
    for (auto v = view; v; v = v->superview())
        if (auto control = std::dynamic_pointer_cast<Control>(v))
            return control;
    return nullptr;
}

std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(const std::shared_ptr<View>& hit) {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    const auto control = nearestControl(hit);
    for (auto v = hit; v; v = v->superview())
        for (const auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled())
                continue;
            const bool aboveControl = control && v != control && control->isDescendantOf(*v);
            if (aboveControl && dynamic_cast<TapRecognizer*>(r.get()))
                continue;
            out.push_back(r);
        }
    return out;
}

} // namespace

std::shared_ptr<View> TouchRouter::hitTest(Point screenPoint, std::shared_ptr<Window>* windowOut) {
    const auto windows = Application::shared()->windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        if (!window->isVisible())
            continue;
        if (auto hit = window->hitTest(window->fromScreen(screenPoint), nullptr)) {
            if (windowOut)
                *windowOut = window;
            return hit;
        }
    }
    return nullptr;
}

std::shared_ptr<Touch> TouchRouter::begin(Point screenPoint) {
    auto touch = std::make_shared<Touch>();
    touch->moveTo(screenPoint, Scheduler::main().now());
    touch->moveTo(screenPoint, Scheduler::main().now());
    touch->setPhase(Touch::Phase::Began);
    std::shared_ptr<Window> window;
    auto view = hitTest(screenPoint, &window);
    if (!view)
        return touch;
    touch->setView(view);
    touch->setWindow(window);
    touch->recognizers = recognizersFor(view);
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    for (const auto& r : touch->recognizers) {
        r->reset();
        r->touchesBegan(touches);
    }
    view->touchesBegan(touches, &event);
    return touch;
}

void TouchRouter::move(const std::shared_ptr<Touch>& touch, Point screenPoint) {
    if (!touch)
        return;
    touch->moveTo(screenPoint, Scheduler::main().now());
    touch->setPhase(Touch::Phase::Moved);
    auto view = touch->view();
    if (!view)
        return;
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    for (const auto& r : std::vector(touch->recognizers))
        if (r->state() == GestureRecognizer::State::Possible)
            r->touchesMoved(touches);
    view->touchesMoved(touches, &event);
}

void TouchRouter::end(const std::shared_ptr<Touch>& touch, Point screenPoint) {
    if (!touch)
        return;
    touch->moveTo(screenPoint, Scheduler::main().now());
    touch->setPhase(Touch::Phase::Ended);
    auto view = touch->view();
    if (!view)
        return;
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    bool cancelView = false;
    const auto recognizers = std::move(touch->recognizers);
    for (const auto& r : recognizers) {
        if (r->state() != GestureRecognizer::State::Possible)
            continue;
        r->touchesEnded(touches);
        if (r->state() == GestureRecognizer::kRecognized && r->cancelsTouchesInView())
            cancelView = true;
    }
    if (cancelView)
        view->touchesCancelled(touches, &event);
    else
        view->touchesEnded(touches, &event);
    for (const auto& r : recognizers)
        r->reset();
}

void TouchRouter::cancel(const std::shared_ptr<Touch>& touch) {
    if (!touch)
        return;
    touch->setPhase(Touch::Phase::Cancelled);
    auto view = touch->view();
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    for (const auto& r : std::move(touch->recognizers))
        r->touchesCancelled(touches);
    if (view)
        view->touchesCancelled(touches, &event);
}

} // namespace platform
