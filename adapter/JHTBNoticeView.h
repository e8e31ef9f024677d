#pragma once
// The launch notice pop-up: a dimmed, blurred cover over the key window and on it a card with an
// orange title bar, a body and a "知道了" button that closes both. The body shows the notice as
// plain text (type "1"), as a web page (type "2") or as text with one tappable link (any other
// type, whose content is a JSON text {"content", "url_content", "url"}). A page in the body may
// ask for a link to be opened with its "eventComplete" message {"action":"openurl",
// "data":"{\"link\":...}"}.
//
// Geometry, S = the smaller side of the screen (read afresh each time):
//   pop-up      S-20 x S-80, centred on the key window; corner radius 12, no clipping
//   card        the content column, S-30 x S-90, centred in the pop-up (at 5, 5): white, corner
//               radius 12, clipping what it holds, so the card's corners are round
//   in the card:
//   title bar   0, 0, S-30, 44: RGB(246, 71, 32), white bold 20, centred
//   body        0, 45, S-30, S-180: white; holds the text body (20, 0, S-70, S-180) and the web
//               body (the whole body)
//   separator   0, S-135, S-30, 1: RGB(241, 241, 241)
//   button      0, S-134, S-30, 44: white, "知道了" in 18, RGB(246, 71, 32)
//   cover       the key window's bounds: a touch-absorbing button, black at alpha 0.5, with a
//               dark blur view at alpha 0.5
// Links show in the accent colour, underlined.
//
// The body is filled on every layout pass of the pop-up (a second pass reloads the page and adds
// one more tap recogniser to a link notice). Text fitting (contentSizeToFit) centres a short text
// vertically, else shrinks the font a point at a time from 18 down to kMinimumFontSize at most.
//
// Created, shown once, closed by "知道了" (nothing is reported, nothing is stored). While it is up
// the cover takes every touch meant for the game. URLs are opened through the application object
// (never a shell). Main thread only.

#include "platform/foundation/Value.h"
#include "platform/gfx/Font.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebUIDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Button;
class GestureRecognizer;
class Label;
class UserContentController;
class WebView;
} // namespace platform

class JHTBNoticeView : public platform::View,
                       public platform::NavigationDelegate,
                       public platform::WebUIDelegate,
                       public platform::TextViewDelegate {
public:
    static constexpr const char* kMessageName = "eventComplete";
    static constexpr const char* kLinkAttribute = "wenzilianjie://";
    static constexpr const char* kOpenUrlAction = "openurl";
    static constexpr double kFontSize = 18;
    static constexpr double kLineSpacing = 5;
    // Where the shrinking of a text that does not fit stops (a decided floor: even 8-point text
    // that does not fit stays at 8 and scrolls).
    static constexpr double kMinimumFontSize = 8;
    static constexpr const char* kShrinkFontFamily = "Helvetica Neue";

    // Creation (init): builds every element but the cover and wires the button.
    static std::shared_ptr<JHTBNoticeView> make();
    std::string_view className() const override { return "JHTBNoticeView"; }

    // ---- the notice texts (the adapter sets their text forms, so a missing one is "(null)") ----
    const std::string& notice_title() const { return notice_title_; }
    void setNotice_title(const std::string& text) { notice_title_ = text; }
    const std::string& notice_type() const { return notice_type_; }
    void setNotice_type(const std::string& text) { notice_type_ = text; }
    const std::string& notice_content() const { return notice_content_; }
    void setNotice_content(const std::string& text) { notice_content_ = text; }
    const std::string& notice_url() const { return notice_url_; }
    void setNotice_url(const std::string& text) { notice_url_ = text; }
    // The link notice's link text ("url_content") and address ("url").
    const std::string& contentStr() const { return contentStr_; }
    const std::string& contentUrl() const { return contentUrl_; }

    std::shared_ptr<platform::View> coverView() const { return coverView_.lock(); }
    const std::shared_ptr<platform::Label>& titleView() const { return titleView_; }
    const std::shared_ptr<platform::TextView>& textView() const { return textView_; }
    const std::shared_ptr<platform::WebView>& wkWebView() const { return wkWebView_; }
    const std::shared_ptr<platform::View>& bodyView() const { return bodyView_; }
    const std::shared_ptr<platform::View>& cardView() const { return cardView_; }
    const std::shared_ptr<platform::Button>& sureButton() const { return sureButton_; }

    // Puts the cover and then the pop-up on the key window; nothing without a key window.
    void show();
    // Removes the cover, then the pop-up.
    void sureBtnClick();
    // Fills the title and the body by type.
    void layoutSubviews() override;
    void contentSizeToFit();
    // A JSON text (tab, line feed and carriage return removed first) parsed; nothing for no text,
    // and nothing with the log line "json解析失败：..." when it does not parse.
    static std::optional<platform::Value> dictionaryWithJsonString(const std::optional<std::string>& json);

    // The link tap: a tap recogniser is tested against the link of the text body, then attached to
    // the pop-up itself (so later taps anywhere on the pop-up are tested too).
    void addGestureRecognizer(const std::shared_ptr<platform::GestureRecognizer>& recognizer) override;
    // Opens the address and answers yes.
    bool textViewShouldInteractWithURL(platform::TextView& textView, const std::string& url,
                                       platform::TextRange range) override;

    // ---- the web body ----
    void didReceiveScriptMessage(const platform::ScriptMessage& message);
    void didFinishNavigation(platform::WebView& webView) override;
    void didFailProvisionalNavigation(platform::WebView& webView, const platform::Error& error) override;
    void runAlertPanel(platform::WebView& webView, const std::string& message,
                       platform::AlertCompletion done) override;
    void runConfirmPanel(platform::WebView& webView, const std::string& message,
                         platform::ConfirmCompletion done) override;
    void runTextInputPanel(platform::WebView& webView, const std::string& prompt,
                           const std::string& defaultText, platform::PromptCompletion done) override;

    struct Token {};
    explicit JHTBNoticeView(Token);

private:
    static double smallerScreenSide();
    void build();
    void fillText(const std::string& text);
    void fitText();
    void fillLinkText(const std::string& text);
    // The action of the text body's tap recogniser.
    void tapped(platform::GestureRecognizer* recognizer);

    std::string notice_title_;
    std::string notice_type_;
    std::string notice_content_;
    std::string notice_url_;
    std::string contentStr_;
    std::string contentUrl_;

    std::weak_ptr<platform::View> coverView_;
    std::shared_ptr<platform::View> cardView_;
    std::shared_ptr<platform::Label> titleView_;
    std::shared_ptr<platform::View> bodyView_;
    std::shared_ptr<platform::TextView> textView_;
    std::shared_ptr<platform::WebView> wkWebView_;
    std::shared_ptr<platform::View> lineView_;
    std::shared_ptr<platform::Button> sureButton_;
};
