/*
 * Connects a view to a web engine: the view's calls go down to the engine, and the engine's events
 * come back as state changes and optional delegate calls. The current request is recorded in the
 * should-start event, not in loadRequest, so links and going back update it too. Loading state
 * changes before the delegate hears of it. Without an engine, calls do nothing or give empty
 * answers, except that a load reports a failure on a later turn.
 */
#include "platform/web/PageView.h"

#include "platform/foundation/Scheduler.h"

namespace platform {

PageView::PageView() {
    connectEngine();
}

PageView::PageView(const Rect& frame) : View(frame) {
    connectEngine();
    // Needs the engine from connectEngine, and passes on the initial size, which did not come
    // through setFrame.
    if (engine_)
        engine_->setSize(frame.size.width, frame.size.height);
}

PageView::~PageView() = default;

// The engine lives exactly as long as this view and delivers nothing once it is gone, so the
// events may hold `this`. Each one keeps the view alive while its delegate runs: a delegate may
// release the view from inside the call.
void PageView::connectEngine() {
    engine_ = WebEngine::make();
    if (!engine_)
        return;
    WebEngineEvents events;
    events.shouldStart = [this](const WebRequest& request, NavigationType type) {
        auto keep = weak_from_this().lock();
        auto d = delegate();
        auto answer = callOptional(d.get(), &PageViewDelegate::shouldStartLoad, *this, request, type);
        // An empty answer counts as yes; a refused load leaves request_ as it was.
        bool allowed = answer.value_or(true);
        if (allowed)
            request_ = request;
        return allowed;
    };
    events.didStart = [this] {
        auto keep = weak_from_this().lock();
        loading_ = true;
        auto d = delegate();
        callOptional(d.get(), &PageViewDelegate::didStartLoad, *this);
    };
    events.didFinish = [this] {
        auto keep = weak_from_this().lock();
        loading_ = false;
        auto d = delegate();
        callOptional(d.get(), &PageViewDelegate::didFinishLoad, *this);
    };
    // The unnamed flag tells failures before the commit from later ones; this delegate gets the
    // same call for both.
    events.didFail = [this](const Error& error, bool) {
        auto keep = weak_from_this().lock();
        loading_ = false;
        auto d = delegate();
        callOptional(d.get(), &PageViewDelegate::didFailLoad, *this, error);
    };
    engine_->setEvents(std::move(events));
    scroll_.attach(engine_);
}

void PageView::reportNoEngine() {
    // Held weakly so that the posted block does not keep the view alive; if the view is gone by
    // then, nothing is reported.
    std::weak_ptr<Object> weak = weak_from_this();
    Scheduler::main().post([weak] {
        auto self = std::dynamic_pointer_cast<PageView>(weak.lock());
        if (!self)
            return;
        auto d = self->delegate();
        callOptional(d.get(), &PageViewDelegate::didFailLoad, *self,
                     Error::withDescription(std::string(webErrors::domain), webErrors::engineUnavailable,
                                            "No web engine is available."));
    });
}

void PageView::loadRequest(const WebRequest& request) {
    // This path skips should-start and did-start, and loading_ stays false.
    if (!engine_) {
        request_ = request;
        reportNoEngine();
        return;
    }
    engine_->load(request);
}

bool PageView::canGoBack() const {
    return engine_ && engine_->canGoBack();
}

void PageView::goBack() {
    if (engine_)
        engine_->goBack();
}

std::string PageView::evaluateScript(const std::string& script) {
    return engine_ ? engine_->evaluateText(script) : std::string();
}

void PageView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    if (engine_)
        engine_->setSize(frame.size.width, frame.size.height);
}

void PageView::setBounds(const Rect& bounds) {
    View::setBounds(bounds);
    if (engine_)
        engine_->setSize(bounds.size.width, bounds.size.height);
}

} // namespace platform
