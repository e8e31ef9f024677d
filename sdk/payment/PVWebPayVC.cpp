/*
 * Shows a payment page and tells its owner when the player returns. viewDidLoad subscribes to the
 * application's activation, adds the page view and starts the load; activation and the back action
 * both end in cancelBtnClick, which calls the stored callback. The address and the callback are
 * therefore best set before the view loads, as loadUrl reads the address there. The page view and
 * the spinner are created on first use and then reused.
 */
#include "sdk/payment/PVWebPayVC.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "sdk/core/SdkServerAddress.h"

#include <cctype>

PVWebPayVC::~PVWebPayVC() {
    platform::NotificationCenter::shared().removeObserver(this);
    platform::log::write("web销毁了");
}

std::shared_ptr<platform::PageView> PVWebPayVC::webView() {
    if (!webView_) {
        // The frame is taken once, from the view's bounds at the first call.
        webView_ = std::make_shared<platform::PageView>(view()->bounds());
        webView_->setBackgroundColor(platform::Color::white());
        // shared_from_this needs the page to be owned by a shared_ptr already, so this cannot run
        // from a constructor.
        webView_->setDelegate(std::static_pointer_cast<PVWebPayVC>(shared_from_this()));
    }
    return webView_;
}

std::shared_ptr<platform::ActivityIndicator> PVWebPayVC::avi() {
    if (!avi_) {
        avi_ = makePageSpinner();
    }
    return avi_;
}

void PVWebPayVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    auto self = std::static_pointer_cast<PVWebPayVC>(shared_from_this());
    platform::NotificationCenter::shared().addObserver(
        platform::makeAction(self, "cancelBtnClick", &PVWebPayVC::cancelBtnClick),
        platform::Application::kDidBecomeActiveNotification);
    view()->setBackgroundColor(platform::Color::white());
    view()->addSubview(webView());
    loadUrl();
}

void PVWebPayVC::cancelBtnClick() {
    platform::log::write("监听到取消按钮点击");
    if (webViewCallBack_) {
        // A copy: the callback may close the page.
        WebViewCallBack callBack = webViewCallBack_;
        callBack(*this);
    }
}

void PVWebPayVC::popAction() {
    cancelBtnClick();
}

std::string PVWebPayVC::escapedAddress(const std::string& url) {
    std::string escaped;
    std::size_t start = 0;
    auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Copies a valid escape as it stands, because escaping its percent sign again would change
        // the address. For "a%20b c" the match at index 1 escapes "a", appends "%20" and sets
        // start to 4; the tail "b c" becomes "b%20c", giving "a%20b%20c". A percent sign without
        // two hex digits after it stays in the ordinary text passed to percentEscape.
        if (url[i] == '%' && i + 2 < url.size() && isHex(url[i + 1]) && isHex(url[i + 2])) {
            escaped += platform::text::percentEscape(std::string_view(url).substr(start, i - start),
                                                     platform::text::UrlCharacters::Address);
            escaped += url.substr(i, 3);
            i += 2;
            start = i + 1;
        }
    }
    escaped += platform::text::percentEscape(std::string_view(url).substr(start),
                                             platform::text::UrlCharacters::Address);
    return escaped;
}

void PVWebPayVC::loadUrl() {
    // Added after the page view, so the spinner lies above it.
    view()->addSubview(avi());
    avi()->startAnimating();
    platform::WebRequest request(escapedAddress(url_));
    request.method = "GET";
    request.timeout = kTimeout;
    request.cachePolicy = platform::WebCachePolicy::UseProtocolPolicy;
    request.setHeader("Referer", SdkServerAddress::current().referer());
    webView()->loadRequest(request);
}

bool PVWebPayVC::shouldStartLoad(platform::PageView& /*view*/, const platform::WebRequest& /*request*/,
                                 platform::NavigationType /*type*/) {
    return true;
}

void PVWebPayVC::didStartLoad(platform::PageView& /*view*/) {
    platform::log::write("开始加载");
}

void PVWebPayVC::didFinishLoad(platform::PageView& /*view*/) {
    avi()->stopAnimating();
}

void PVWebPayVC::didFailLoad(platform::PageView& /*view*/, const platform::Error& /*error*/) {
    platform::log::write("加载失败");
}
