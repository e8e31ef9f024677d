#pragma once
// The script-bridged web view: a configuration with named script message handlers, asynchronous
// script evaluation with a completion, navigation events and the page's panels. Its engine comes
// from WebEngine::make(); with none, every load is a provisional failure
// (webErrors::engineUnavailable) on the next turn and scripts never run.

#include "platform/ui/View.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebScrollView.h"
#include "platform/web/WebUIDelegate.h"
#include "platform/web/WebViewConfiguration.h"

#include <memory>
#include <optional>

namespace platform {

class WebView : public View {
public:
    WebView();
    WebView(const Rect& frame, WebViewConfiguration configuration);
    ~WebView() override;
    std::string_view className() const override { return "WebView"; }

    const WebViewConfiguration& configuration() const { return configuration_; }

    // Not owned.
    std::shared_ptr<NavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
    void setNavigationDelegate(const std::shared_ptr<NavigationDelegate>& d) { navigationDelegate_ = d; }
    std::shared_ptr<WebUIDelegate> uiDelegate() const { return uiDelegate_.lock(); }
    void setUIDelegate(const std::shared_ptr<WebUIDelegate>& d) { uiDelegate_ = d; }

    void loadRequest(const WebRequest& request);
    const std::optional<WebRequest>& request() const { return request_; }
    // Queued until a page is committed (see WebEngine); the completion may be empty.
    void evaluateJavaScript(const std::string& script, EvaluationCompletion completion = {});

    // Its scrolling switch reaches the engine at once and holds for every later load.
    WebScrollView& scrollView() { return scroll_; }
    const WebScrollView& scrollView() const { return scroll_; }

    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;

    const std::shared_ptr<WebEngine>& engine() const { return engine_; }

private:
    void connectEngine();

    WebViewConfiguration configuration_;
    std::shared_ptr<WebEngine> engine_;
    std::weak_ptr<NavigationDelegate> navigationDelegate_;
    std::weak_ptr<WebUIDelegate> uiDelegate_;
    std::optional<WebRequest> request_;
    WebScrollView scroll_;
};

} // namespace platform
