#pragma once
// The user agreement: the SDK server's agreement page (the API root followed by
// "Agreement/xieyi") in a legacy page view, with a red spinner until the load finishes or fails
// (nothing else is shown on a failure). Links inside the page open in the same view; the back
// item pops the page, animated. Pushed onto the sign-in host's navigation controller by the
// panel's agreement link.
//
// Layout: the scene "PVShowHTMLVC" of the storyboard "PVUserShow", which also makes the screen
// the page view's delegate. Main thread only.

#include "platform/web/PageView.h"
#include "platform/web/PageViewDelegate.h"
#include "sdk/ui/PVBaseVC.h"

#include <memory>
#include <string>

class PVShowHTMLVC : public PVBaseVC, public platform::PageViewDelegate {
public:
    static constexpr int kSpinnerTag = 101;
    static constexpr const char* kAgreementPath = "Agreement/xieyi";
    static constexpr const char* kTitle = "用户协议";
    static constexpr const char* kTitleImage = "PV_User_Protocol";

    std::string_view className() const override { return "PVShowHTMLVC"; }

    std::shared_ptr<platform::PageView> WebView() const { return WebView_.lock(); }

    // No bouncing, the agreement's load, the title view, and the navigation bar shown.
    void viewDidLoad() override;
    // Starts the spinner in the screen's view, then the load of the address.
    void loadurl(const std::string& url);

    bool shouldStartLoad(platform::PageView& view, const platform::WebRequest& request,
                         platform::NavigationType type) override;
    void didStartLoad(platform::PageView& view) override;
    void didFinishLoad(platform::PageView& view) override;
    void didFailLoad(platform::PageView& view, const platform::Error& error) override;

    static void registerClass();

private:
    void stopSpinner();

    std::weak_ptr<platform::PageView> WebView_;
};
