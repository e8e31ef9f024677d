/*
 * Builds a notice pop-up, lays it over the key window and fills it from strings set beforehand.
 * make() constructs the view and then its parts, the setters supply title, type, content and
 * address, and show() attaches the cover and the pop-up. layoutSubviews() picks the text or the
 * web body by type; the two share one area, and one of them is visible after a layout pass. Taps
 * on linked text and messages from a page both end in Application::openURL. The texts have to be
 * set before layout, since the setters do not refresh the body.
 */
#include "adapter/JHTBNoticeView.h"

#include "adapter/AdapterText.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/web/ScriptMessageHandler.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"

#include <algorithm>

using platform::Color;
using platform::Font;
using platform::Rect;

namespace {

// The divisor is written 255.0 to keep the division in floating point; in integers 246 / 255 would
// be 0.
const Color kAccent = Color::rgba(246 / 255.0, 71 / 255.0, 32 / 255.0);
const Color kSeparator = Color::rgba(241 / 255.0, 241 / 255.0, 241 / 255.0);
constexpr double kCornerRadius = 12;
constexpr double kBarHeight = 44;

// The user-content controller owns its handlers, and the pop-up owns the web view: the handler
// holds the pop-up weakly so that closing the notice releases it.
class MessageForwarder : public platform::ScriptMessageHandler {
public:
    explicit MessageForwarder(const std::shared_ptr<JHTBNoticeView>& notice) : notice_(notice) {}
    void didReceiveScriptMessage(platform::UserContentController&,
                                 const platform::ScriptMessage& message) override {
        // A message that arrives after the pop-up has been released finds no target here and is
        // dropped.
        if (auto notice = notice_.lock())
            notice->didReceiveScriptMessage(message);
    }

private:
    std::weak_ptr<JHTBNoticeView> notice_;
};

platform::TextAttributes bodyAttributes(bool withLineSpacing) {
    platform::TextAttributes a;
    a.font = Font::system(JHTBNoticeView::kFontSize);
    if (withLineSpacing) {
        platform::ParagraphStyle style;
        style.lineSpacing = JHTBNoticeView::kLineSpacing;
        a.paragraphStyle = style;
    }
    return a;
}

// Separates text from everything else: a null pointer, a number or an object gives nullopt, which
// dictionaryWithJsonString() passes on as nothing without logging a parse failure.
std::optional<std::string> textOf(const platform::Value* value) {
    if (value && value->isText())
        return value->asText();
    return std::nullopt;
}

} // namespace

JHTBNoticeView::JHTBNoticeView(Token) {}

// build() has to run after make_shared because it calls shared_from_this(), which needs an owning
// shared_ptr; called from the constructor it would fail.
std::shared_ptr<JHTBNoticeView> JHTBNoticeView::make() {
    auto notice = std::make_shared<JHTBNoticeView>(Token{});
    notice->build();
    return notice;
}

double JHTBNoticeView::smallerScreenSide() {
    const auto size = platform::Screen::main().bounds().size;
    return std::min(size.width, size.height);
}

// For S = 375 the card is 345 x 285: the title covers 0 to 44, the body 45 to 240, the separator
// 240 to 241 and the button 241 to 285, the card's bottom edge. Changing kBarHeight alone breaks
// this stacking, because the body moves with it while the separator and the button keep their
// tops.
void JHTBNoticeView::build() {
    const double s = smallerScreenSide();
    const auto self = std::static_pointer_cast<JHTBNoticeView>(shared_from_this());
    layer()->setCornerRadius(kCornerRadius);

    // The content column is 10 points narrower and lower than the pop-up; centred in it, the card
    // sits in the middle of the screen.
    cardView_ = std::make_shared<platform::View>(Rect(5, 5, s - 30, s - 90));
    cardView_->setBackgroundColor(Color::white());
    cardView_->layer()->setCornerRadius(kCornerRadius);
    cardView_->setClipsToBounds(true);

    titleView_ = std::make_shared<platform::Label>(Rect(0, 0, s - 30, kBarHeight));
    titleView_->setBackgroundColor(kAccent);
    titleView_->setTextColor(Color::white());
    titleView_->setFont(Font::boldSystem(20));
    titleView_->setTextAlignment(platform::TextAlignment::Center);

    bodyView_ = std::make_shared<platform::View>(Rect(0, kBarHeight + 1, s - 30, s - 180));
    bodyView_->setBackgroundColor(Color::white());

    textView_ = std::make_shared<platform::TextView>(Rect(20, 0, s - 70, s - 180));
    textView_->setTextColor(Color::black());
    textView_->setTextAlignment(platform::TextAlignment::Left);
    textView_->setEditable(false);
    // Only a starting state: each branch of layoutSubviews() sets the hidden flag of both bodies.
    textView_->setHidden(true);

    platform::WebViewConfiguration configuration;
    configuration.userContentController->addScriptMessageHandler(std::make_shared<MessageForwarder>(self),
                                                                 kMessageName);
    wkWebView_ = std::make_shared<platform::WebView>(Rect(0, 0, s - 30, s - 180), configuration);
    wkWebView_->setBackgroundColor(Color::white());
    wkWebView_->scrollView().setContentInsetAdjustmentBehavior(platform::ContentInsetAdjustment::Never);
    wkWebView_->setUIDelegate(self);
    wkWebView_->setNavigationDelegate(self);

    lineView_ = std::make_shared<platform::View>(Rect(0, s - 135, s - 30, 1));
    lineView_->setBackgroundColor(kSeparator);

    sureButton_ = std::make_shared<platform::Button>(Rect(0, s - 134, s - 30, kBarHeight));
    sureButton_->setBackgroundColor(Color::white());
    sureButton_->setTitle("知道了");
    sureButton_->setTitleColor(kAccent);
    sureButton_->titleLabel()->setFont(Font::system(18));
    sureButton_->addTarget(platform::makeAction(self, "sureBtnClick", &JHTBNoticeView::sureBtnClick),
                           platform::ControlEventTouchUpInside);

    bodyView_->addSubview(textView_);
    bodyView_->addSubview(wkWebView_);
    cardView_->addSubview(titleView_);
    cardView_->addSubview(bodyView_);
    cardView_->addSubview(lineView_);
    cardView_->addSubview(sureButton_);
    addSubview(cardView_);
}

void JHTBNoticeView::show() {
    auto window = platform::Application::shared()->keyWindow();
    if (!window) {
        platform::log::write("JHTBNoticeView: no key window to show the notice on");
        return;
    }
    const Rect bounds = window->bounds();
    auto cover = std::make_shared<platform::Button>(bounds);
    cover->setBackgroundColor(Color::black().withAlpha(0.5));
    auto blur = std::make_shared<platform::BlurView>(platform::BlurView::Style::Dark);
    blur->setFrame(bounds);
    blur->setAlpha(0.5);
    cover->addSubview(blur);
    // The cover goes on before the pop-up, so that the pop-up and its button lie above the
    // touch-absorbing layer.
    window->addSubview(cover);
    // Held weakly, so this class does not keep the cover alive; sureBtnClick() has to lock it
    // before removing it.
    coverView_ = cover;

    const double s = smallerScreenSide();
    // The zero origin is temporary, as the centring below replaces it. With S = 375 in a 375 x 667
    // window the pop-up is 355 x 295 and ends up at (10, 186).
    setFrame(Rect(0, 0, s - 20, s - 80));
    setCenter({bounds.midX(), bounds.midY()});
    window->addSubview(std::static_pointer_cast<View>(shared_from_this()));
}

void JHTBNoticeView::sureBtnClick() {
    if (auto cover = coverView_.lock())
        cover->removeFromSuperview();
    removeFromSuperview();
}

void JHTBNoticeView::layoutSubviews() {
    titleView_->setText(notice_title_);
    // The type is compared as text, so only exactly "1" and "2" match; an unset type falls through
    // to the link notice.
    if (notice_type_ == "1") {
        textView_->setHidden(false);
        wkWebView_->setHidden(true);
        fillText(notice_content_);
        return;
    }
    if (notice_type_ == "2") {
        textView_->setHidden(true);
        wkWebView_->setHidden(false);
        wkWebView_->loadRequest(platform::WebRequest(notice_url_));
        return;
    }
    const auto link = dictionaryWithJsonString(notice_content_);
    // object points into link, so link has to stay in scope for the lookups below; it is null when
    // the content did not parse.
    const platform::Value* object = link ? &*link : nullptr;
    const std::string text = AdapterText::member(object, "content");
    // Both link members have to be set before fillLinkText(), which searches the text for
    // contentStr_; contentUrl_ is read later, when the link is tapped.
    contentStr_ = AdapterText::member(object, "url_content");
    contentUrl_ = AdapterText::member(object, "url");
    textView_->setHidden(false);
    wkWebView_->setHidden(true);
    // fillText() comes first because it does the fitting; fillLinkText() then swaps in the text
    // carrying the link and does not measure again.
    fillText(text);
    fillLinkText(text);
}

void JHTBNoticeView::fillText(const std::string& text) {
    textView_->setAttributedText(platform::AttributedText(text, bodyAttributes(true)));
    fitText();
}

// A text shorter than the body is centred (or shrunk a little when the insets make it overflow);
// a taller one stays at the top and scrolls.
void JHTBNoticeView::fitText() {
    // Measures at the text view's own width, S - 70, and compares with its height, S - 180. For S
    // = 375 a text 150 points high is fitted, while one of 195 or more is left alone.
    const platform::TextLayout measured(textView_->attributedText(), Font::system(kFontSize),
                                        textView_->frame().width());
    if (measured.usedSize().height < smallerScreenSide() - 180)
        contentSizeToFit();
}

void JHTBNoticeView::fillLinkText(const std::string& text) {
    platform::AttributedText linked(text, bodyAttributes(false));
    // When the link text does not occur in the text, no link attribute is set and a tap opens
    // nothing. The attribute's value is only a marker that the tap handler tests for; the address
    // opened is contentUrl_.
    if (const auto range = platform::text::utf16RangeOf(text, contentStr_)) {
        platform::TextAttributes link;
        link.link = kLinkAttribute;
        linked.addAttributes({range->location, range->length}, link);
    }
    textView_->setAttributedText(linked);
    platform::TextAttributes linkLook;
    linkLook.foregroundColor = kAccent;
    linkLook.underlineStyle = platform::LineStyle::Single;
    textView_->setLinkTextAttributes(linkLook);
    textView_->setEditable(false);
    textView_->setScrollEnabled(false);
    textView_->setSelectable(false);
    const auto self = std::static_pointer_cast<JHTBNoticeView>(shared_from_this());
    textView_->setDelegate(self);
    // The recogniser's action is tapped(), despite the selector name given here; tapped() then
    // calls this class's addGestureRecognizer() override.
    textView_->addGestureRecognizer(std::make_shared<platform::TapRecognizer>(
        platform::makeAction(self, "addGestureRecognizer:", &JHTBNoticeView::tapped)));
}

void JHTBNoticeView::contentSizeToFit() {
    if (textView_->text().empty())
        return;
    const double frameHeight = textView_->frame().height();
    double contentHeight = textView_->contentSize().height;
    platform::EdgeInsets insets;
    if (contentHeight <= frameHeight) {
        // Half the spare height goes above the text: content of 95 points in a frame of 195 gives
        // a top inset of 50, and the offset set at the end becomes -50.
        insets.top = (frameHeight - contentHeight) / 2;
    } else {
        double size = kFontSize;
        // Changing the font family can change the height, so the content is measured again before
        // the loop. From 18 down to 8 the loop takes at most ten steps, and it stops at the first
        // size that fits.
        textView_->setFont(Font::named(kShrinkFontFamily, size));
        contentHeight = textView_->contentSize().height;
        while (contentHeight > frameHeight && size > kMinimumFontSize) {
            size -= 1;
            textView_->setFont(Font::named(kShrinkFontFamily, size));
            contentHeight = textView_->contentSize().height;
        }
    }
    textView_->setContentSize(textView_->contentSize());
    textView_->setContentInset(insets);
    // As a scroll view resting at its top does, the offset follows the top inset.
    textView_->setContentOffset({0, -insets.top});
}

std::optional<platform::Value>
JHTBNoticeView::dictionaryWithJsonString(const std::optional<std::string>& json) {
    if (!json)
        return std::nullopt;
    std::string cleaned;
    cleaned.reserve(json->size());
    // Raw control characters are not allowed inside JSON strings, so a literal line break in the
    // content would make the parse fail. Removal applies inside strings too: "a", a line feed and
    // "b" become "ab". An escaped \n is two ordinary characters and survives.
    for (char c : *json)
        if (c != '\t' && c != '\n' && c != '\r')
            cleaned += c;
    platform::Error error;
    auto value = platform::json::read(cleaned, &error);
    if (!value)
        platform::log::write("json解析失败：" + error.description());
    return value;
}

void JHTBNoticeView::tapped(platform::GestureRecognizer* recognizer) {
    if (recognizer)
        addGestureRecognizer(
            std::static_pointer_cast<platform::GestureRecognizer>(recognizer->shared_from_this()));
}

void JHTBNoticeView::addGestureRecognizer(const std::shared_ptr<platform::GestureRecognizer>& recognizer) {
    if (recognizer && recognizer->isKindOf<platform::TapRecognizer>()) {
        // The tap point is mapped to the nearest text position, and the link attribute there
        // decides whether the address is opened.
        const auto position = textView_->closestPosition(recognizer->locationInView(textView_.get()));
        if (textView_->attributesAt(position).link) {
            const auto range = platform::text::utf16RangeOf(textView_->text(), contentStr_);
            textViewShouldInteractWithURL(*textView_, contentUrl_,
                                          range ? platform::TextRange{range->location, range->length}
                                                : platform::TextRange{});
        }
    }
    // Runs for every recogniser, tap or not, so the override still does the base class's work.
    View::addGestureRecognizer(recognizer);
}

// The range is ignored: the address passed in is opened whichever part of the text was tapped.
bool JHTBNoticeView::textViewShouldInteractWithURL(platform::TextView&, const std::string& url,
                                                   platform::TextRange) {
    platform::Application::shared()->openURL(url);
    return true;
}

void JHTBNoticeView::didReceiveScriptMessage(const platform::ScriptMessage& message) {
    platform::log::write("eventComplete  function=" + message.name +
                         "   params=" + AdapterText::textForm(&message.body));
    // Messages under another name are logged above but go no further.
    if (message.name != kMessageName)
        return;
    const auto body = dictionaryWithJsonString(textOf(&message.body));
    const platform::Value* object = body ? &*body : nullptr;
    const std::string action = AdapterText::member(object, "action");
    // "data" is itself a JSON text inside the JSON body, so it is parsed a second time. If a page
    // sends it as a nested object, textOf() yields nothing and no link is read from it.
    const auto data = dictionaryWithJsonString(textOf(object ? object->find("data") : nullptr));
    const std::string link = AdapterText::member(data ? &*data : nullptr, "link");
    platform::log::write("function=" + link + " ");
    if (action == kOpenUrlAction && AdapterText::isUsable(link))
        platform::Application::shared()->openURL(link);
}

void JHTBNoticeView::didFinishNavigation(platform::WebView&) {
    platform::log::write("页面加载完成JHTBNoticeView::didFinishNavigation");
}

// Only logs; the pop-up stays up and its button still closes it.
void JHTBNoticeView::didFailProvisionalNavigation(platform::WebView&, const platform::Error&) {
    platform::log::write("JHTBNoticeView::didFailProvisionalNavigation");
}

void JHTBNoticeView::runAlertPanel(platform::WebView&, const std::string& message,
                                   platform::AlertCompletion done) {
    platform::log::write("JHTBNoticeView::runAlertPanel   message=" + message);
    // No panel is shown; done() is called at once so that the page's script, which waits for the
    // alert, can go on.
    done();
}

void JHTBNoticeView::runConfirmPanel(platform::WebView&, const std::string&,
                                     platform::ConfirmCompletion done) {
    // Answers yes to the page without asking the player.
    done(true);
}

void JHTBNoticeView::runTextInputPanel(platform::WebView&, const std::string& prompt, const std::string&,
                                       platform::PromptCompletion done) {
    platform::log::write("JHTBNoticeView::runTextInputPanel   message=" + prompt);
    // nullopt tells the page that no text was entered; the default text is not used.
    done(std::nullopt);
}
