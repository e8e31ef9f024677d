#pragma once
// One of the platform's five user-centre web pages, full screen in its own PVBaseNav, which the
// user-centre menu presents. The address is the SDK web root, the page's path and the signed
// user-centre query (URLEncode::getWebViewURLArgument), so the page knows the signed-in user:
//
//   style 0  /Appview/User/sdkuser     style 1  /Appview/Gift/sdkgift
//   style 2  /Appview/user/gg          style 3  /Appview/Kefu/kefu
//   style 4  /Appview/user/gl          other    nothing is loaded (a blank page)
//
// A red spinner runs while a page loads; the bar title follows the "document.title" of the last
// page that finished. Every navigation whose address contains "mqq://" or "mqqapi://" is also
// handed to the platform's URL opening (the QQ app); the page view is always allowed to go on.
// The back item walks back through the page history and closes the screen once it is used up;
// the close item (top right) closes it at once. Closing shows the floating button again.
//
// Layout: the scene "PVUserHtmlVC" of the storyboard "PVUserShow", which makes the screen the page
// view's delegate. Main thread only.

#include "platform/ui/ActivityIndicator.h"
#include "platform/web/PageView.h"
#include "platform/web/PageViewDelegate.h"
#include "sdk/ui/PVBaseVC.h"

#include <memory>
#include <optional>
#include <string>

class PVUserHtmlVC : public PVBaseVC, public platform::PageViewDelegate {
public:
    static constexpr double kCloseSize = 40;
    static constexpr const char* kCloseImageName = "por_cancel2";
    static constexpr const char* kTitleScript = "document.title";
    static constexpr const char* kQQMark = "mqq://";
    static constexpr const char* kQQApiMark = "mqqapi://";

    std::string_view className() const override { return "PVUserHtmlVC"; }

    // The path of a page style, nothing for a style outside 0 to 4.
    static std::optional<std::string> pathForStyle(int htmlStyle);
    // The web root, the style's path and a newly signed query; nothing outside 0 to 4.
    static std::optional<std::string> addressForStyle(int htmlStyle);

    int htmlStyle() const { return htmlStyle_; }
    void setHtmlStyle(int htmlStyle) { htmlStyle_ = htmlStyle; }
    std::shared_ptr<platform::PageView> webView() const { return webView_.lock(); }
    // The spinner, made on first use: 100 x 100 around the screen's centre (80 points up), red.
    const std::shared_ptr<platform::ActivityIndicator>& avi();

    void viewDidLoad() override;
    void setRightBarBtn();
    void loadUrlWithStr(const std::string& address);

    bool shouldStartLoad(platform::PageView& view, const platform::WebRequest& request,
                         platform::NavigationType type) override;
    void didStartLoad(platform::PageView& view) override;
    void didFinishLoad(platform::PageView& view) override;
    void didFailLoad(platform::PageView& view, const platform::Error& error) override;

    void cancelBtnClick();
    // Back through the page history first; with none left, closes.
    void popAction() override;

    static void registerClass();

private:
    void close();

    int htmlStyle_ = 0;
    std::weak_ptr<platform::PageView> webView_;
    std::shared_ptr<platform::ActivityIndicator> avi_;
};
