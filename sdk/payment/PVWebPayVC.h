#pragma once
// The WeChat Pay web page of an order, shown inside the application on the legacy page view. The
// page loads `url` with the SDK server's "Referer" header (GET, 60 s time-out). It does not learn
// the payment's outcome: the payment counts as finished each time the application becomes active
// again while the page exists, and when the player goes back; each time `webViewCallBack` is
// called with the page. A page that fails to load is only logged. Main thread only.

#include "platform/ui/ActivityIndicator.h"
#include "platform/web/PageView.h"
#include "platform/web/PageViewDelegate.h"
#include "sdk/ui/PVBaseVC.h"

#include <functional>
#include <memory>
#include <string>

class PVWebPayVC : public PVBaseVC, public platform::PageViewDelegate {
public:
    using WebViewCallBack = std::function<void(PVWebPayVC& page)>;

    static constexpr double kTimeout = 60;

    ~PVWebPayVC() override;
    std::string_view className() const override { return "PVWebPayVC"; }

    const std::string& url() const { return url_; }
    void setUrl(const std::string& url) { url_ = url; }
    const WebViewCallBack& webViewCallBack() const { return webViewCallBack_; }
    void setWebViewCallBack(WebViewCallBack callBack) { webViewCallBack_ = std::move(callBack); }

    // Made on first use: the page view's bounds, white, delegate the page.
    std::shared_ptr<platform::PageView> webView();
    // Made on first use: red, 100 x 100 a little above the middle of the screen.
    std::shared_ptr<platform::ActivityIndicator> avi();

    void viewDidLoad() override;
    // The finishing action: logs, then calls webViewCallBack when one is set.
    void cancelBtnClick();
    // Going back finishes the payment (the base screen's back action is not run).
    void popAction() override;
    void loadUrl();

    bool shouldAutorotate() override { return false; }
    platform::Orientation preferredInterfaceOrientationForPresentation() override {
        return platform::Orientation::Portrait;
    }

    // Page view delegate: every navigation is allowed.
    bool shouldStartLoad(platform::PageView& view, const platform::WebRequest& request,
                         platform::NavigationType type) override;
    void didStartLoad(platform::PageView& view) override;
    void didFinishLoad(platform::PageView& view) override;
    void didFailLoad(platform::PageView& view, const platform::Error& error) override;

    // The address with every character that a URL cannot hold percent-escaped in UTF-8 (escapes
    // already in it are kept).
    static std::string escapedAddress(const std::string& url);

private:
    std::string url_;
    WebViewCallBack webViewCallBack_;
    std::shared_ptr<platform::PageView> webView_;
    std::shared_ptr<platform::ActivityIndicator> avi_;
};
