#pragma once
// The legacy page view: loads requests, tells its delegate about every navigation, keeps a
// history to go back through, and evaluates scripts synchronously, giving text
// ("document.title"). Its engine comes from WebEngine::make(); with none, every load fails with
// webErrors::engineUnavailable on the next turn.

#include "platform/ui/View.h"
#include "platform/web/PageViewDelegate.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebScrollView.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class PageView : public View {
public:
    PageView();
    explicit PageView(const Rect& frame);
    ~PageView() override;
    std::string_view className() const override { return "PageView"; }

    // Not owned.
    std::shared_ptr<PageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PageViewDelegate>& delegate) { delegate_ = delegate; }

    void loadRequest(const WebRequest& request);
    // The request of the page shown or being loaded.
    const std::optional<WebRequest>& request() const { return request_; }
    bool isLoading() const { return loading_; }
    bool canGoBack() const;
    void goBack();
    // "" when no page is committed or the script fails (see WebEngine::evaluateText).
    std::string evaluateScript(const std::string& script);

    // Its scrolling switch reaches the engine at once and holds for every later load.
    WebScrollView& scrollView() { return scroll_; }
    const WebScrollView& scrollView() const { return scroll_; }

    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;

    // The engine behind the view (tests reach the scripted engine through it); may be null.
    const std::shared_ptr<WebEngine>& engine() const { return engine_; }

private:
    void connectEngine();
    void reportNoEngine();

    std::shared_ptr<WebEngine> engine_;
    std::weak_ptr<PageViewDelegate> delegate_;
    std::optional<WebRequest> request_;
    WebScrollView scroll_;
    bool loading_ = false;
};

} // namespace platform
