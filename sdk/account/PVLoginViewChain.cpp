// The sign-in chain of the panel: the sign-in request, the 1.5 s welcome wait (a delayed call
// targeted at the panel, so the switch-account button and the host's background touch can cancel
// it), real-name verification when the reply asks for it, the sign-in notice, the sub-account
// chooser, and the result report with the chosen sub-account's values.

#include "sdk/account/PVLoginView.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/AttributedText.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "sdk/account/DMNRealNameView.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/account/PVNoticeVC.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/DMNMessage.h"

namespace {

constexpr const char* kStoryboard = "PVUserShow";
constexpr const char* kRealNameTitle = "提示";
constexpr const char* kRealNameMessage = "根据国家相关规定，需要用户进行实名认证";
// Above this system version the alert's title, message and button take their own look.
constexpr double kAttributedAlertVersion = 8.3;

// Null stands for a storyboard that did not load as well as for a scene whose class is not T, so
// callers test the result before using it.
template <class T> std::shared_ptr<T> sceneController(const std::string& identifier) {
    auto storyboard = platform::Storyboard::load(kStoryboard, URLEncode::getBundlePath());
    return storyboard ? std::dynamic_pointer_cast<T>(storyboard->instantiateViewController(identifier))
                      : nullptr;
}

// The range runs from 0 to the full length, so font and colour apply to the whole text.
platform::AttributedText styled(const std::string& text, double size, const platform::Color& colour) {
    platform::AttributedText attributed(text);
    platform::TextAttributes attributes;
    attributes.font = platform::Font::system(size);
    attributes.foregroundColor = colour;
    attributed.addAttributes({0, attributed.length()}, attributes);
    return attributed;
}

} // namespace

// ---- 1, 2: the request and its reply ----

void PVLoginView::postLogin() {
    setUsingStyle(SigningIn);
    // The replies hold the panel weakly: a panel that goes away during the request is not kept
    // alive by it, and its reply is dropped.
    std::weak_ptr<PVLoginView> weak = self();
    PVLoginAPI::LonginWithUsername(
        currentUserName_, currenPwd_,
        [weak](const std::shared_ptr<LoginResult>& result) {
            auto me = weak.lock();
            if (!me || !result)
                return;
            // The account values are stored as soon as the reply arrives, before the welcome wait,
            // so cancelling the wait does not take them back. DMNSubNameVCLoginOut later resets
            // the login style alone.
            auto store = ShareVale::sharedInstance();
            store->setUserName(result->userName());
            store->setPassWord(result->urserPwd());
            store->setSid(result->sid());
            store->setLoginStyle(1);
            platform::Scheduler::main().performAfter(
                me, platform::makeAction(me, "initGameView:", &PVLoginView::initGameView), kWelcomeWait,
                result);
        },
        [weak](const ReplyText& message, const ReplyText& code) {
            auto me = weak.lock();
            if (!me)
                return;
            DMNMessage::showMessage(message);
            // The panel returns to its sign-in style before the host hears of the failure, so
            // nothing here overwrites what the host changes in its callback.
            me->setUsingStyle(SignIn);
            me->loginFailedMessage(message, code);
        });
}

// ---- 3: after the welcome wait ----

void PVLoginView::initGameView(LoginResult* response) {
    if (!response)
        return;
    // The delayed call hands over a plain pointer, but the real-name alert keeps the record beyond
    // this call. shared_from_this() joins the existing ownership; the record must therefore
    // already be held by a shared_ptr, as the one from postLogin is.
    auto record = std::static_pointer_cast<LoginResult>(response->shared_from_this());
    // Only the exact text "1" leads to verification; with any other value the chain goes straight
    // to the notice.
    if (record->rz() == "1")
        setUpRealNameViewWithResponse(record);
    else
        goNoticeViewWithResponse(record);
}

// ---- 4: real-name ----

void PVLoginView::setUpRealNameViewWithResponse(const std::shared_ptr<LoginResult>& response) {
    auto alert = platform::AlertController::make(std::string(kRealNameTitle), std::string(kRealNameMessage));
    std::weak_ptr<PVLoginView> weak = self();
    // The alert outlives this method, so its action owns the response but holds the panel weakly.
    // The chain pauses here until the form calls the panel back through DMNRealNameView.
    auto confirm = platform::AlertAction::make(
        "确定", platform::AlertAction::Style::Default, [weak, response](platform::AlertAction&) {
            auto me = weak.lock();
            // The leading :: is needed: inside this class the plain name finds the member function
            // DMNRealNameView, which hides the class of the same name.
            auto form = me ? ::DMNRealNameView::realNameView() : nullptr;
            if (!form)
                return;
            // The tag is how initSubNameVC finds the form again to remove it; no member refers to
            // it.
            form->setTag(kRealNameTag);
            form->setReponse(response);
            form->setDelegate(me);
            me->addSubview(form);
        });
    // The comparison is strict: a system at 8.4 gets the styled alert, one at 8.2 keeps the plain
    // look.
    if (platform::leadingReal(platform::DeviceInfo::osVersion()) > kAttributedAlertVersion) {
        alert->setAttributedTitle(styled(kRealNameTitle, 18, platform::Color::black()));
        alert->setAttributedMessage(styled(kRealNameMessage, 15, platform::Color::darkGray()));
        confirm->setTitleTextColor(platform::Color::orange());
    }
    alert->addAction(confirm);
    if (auto screen = viewController())
        screen->presentViewController(alert, true);
}

// The form's delegate call, which resumes the chain at the notice. The word "class" in the
// parameter is required because this method's own name hides the type.
void PVLoginView::DMNRealNameView(class DMNRealNameView& /*realNameView*/,
                                  const std::shared_ptr<LoginResult>& Response) {
    goNoticeViewWithResponse(Response);
}

// ---- 5: the notice ----

void PVLoginView::goNoticeViewWithResponse(const std::shared_ptr<LoginResult>& /*response*/) {
    // The overlay sits on the key window rather than on the panel, so removing or hiding the panel
    // would not end it. Both replies below therefore hide it and clear hud_ before they go on.
    hud_ = platform::ProgressOverlay::show(platform::Application::shared()->keyWindow(), true);
    if (hud_)
        hud_->setBackgroundColor(platform::Color::rgba(0, 0, 0, 0.1));
    std::weak_ptr<PVLoginView> weak = self();
    PVLoginAPI::GetNoticeWithSuccess(
        [weak](const std::shared_ptr<GetNotice>& notice) {
            auto me = weak.lock();
            if (!me)
                return;
            if (me->hud_)
                me->hud_->hide(true);
            me->hud_.reset();

            auto store = ShareVale::sharedInstance();
            // The conditional produces a temporary, and binding it to a const reference keeps it
            // alive to the end of this callback.
            const auto& content = notice ? notice->content() : std::nullopt;
            const bool nullContent = content && content->isNull();
            // Status "1" shows the notice each time; any other status shows it only when its id
            // differs from the stored one. With "7" stored, a notice "7" of status "0" is skipped
            // and a notice "8" is shown. Content that is an explicit null suppresses the page in
            // both cases, while absent content does not and gives an empty text.
            const bool shows = notice && !nullContent &&
                               (notice->status() == "1" || notice->noticeId() != store->noticeId());
            if (!shows) {
                me->initSubNameVC();
                return;
            }
            auto page = sceneController<PVNoticeVC>("PVNoticeVC");
            auto screen = me->viewController();
            auto holder = me->superview();
            // A notice that cannot be put on screen must not stop the sign-in, so the chain moves
            // on. The check comes before the id is stored, so such a notice does not count as
            // seen.
            if (!page || !screen || !holder) {
                me->initSubNameVC();
                return;
            }
            store->setNoticeId(notice->noticeId());
            // The panel is hidden, not removed: viewController() climbs from its superview, and
            // initSubNameVC still needs that path to present the chooser.
            me->setHidden(true);
            // The block receives the page as an argument instead of capturing it, since a page
            // owning a block that owns the page would never be freed.
            page->setNoticeHiddenBlock([weak](PVNoticeVC& shown) {
                shown.view()->removeFromSuperview();
                shown.removeFromParentViewController();
                if (auto panel = weak.lock())
                    panel->initSubNameVC();
            });
            // The page's view must be under its holder before the page becomes a child: PVNoticeVC
            // takes its frame from the superview when it gets a parent, and leaves the frame alone
            // without one. Asking for the view first also loads it, which connects the text view
            // used next.
            holder->addSubview(page->view());
            if (auto text = page->textView())
                text->setText(content && content->isText() ? content->asText() : std::string());
            screen->addChildViewController(page);
        },
        [weak](const ReplyText& /*message*/, const ReplyText& /*code*/) {
            // A failed notice request is not a failed sign-in: message and code are ignored and
            // the chooser comes next, as when there is nothing to show.
            auto me = weak.lock();
            if (!me)
                return;
            if (me->hud_)
                me->hud_->hide(true);
            me->hud_.reset();
            me->initSubNameVC();
        });
}

// ---- 6, 7: the sub-account ----

void PVLoginView::initSubNameVC() {
    // Every outcome of the notice step that still has a panel ends here.
    auto chooser = sceneController<DMNSubNameVC>("DMNSubNameVC");
    if (chooser) {
        chooser->setModalPresentationStyle(platform::PresentationStyle::FullScreen);
        if (auto screen = viewController())
            screen->presentViewController(chooser, true);
        chooser->setDelegate(self());
    }
    // Removing a child changes the panel's subviews, so the loop walks a copy. It runs even if no
    // chooser could be made, and stops after the first tagged form.
    for (const auto& child : std::vector<std::shared_ptr<platform::View>>(subviews()))
        if (child->tag() == kRealNameTag) {
            child->removeFromSuperview();
            break;
        }
}

// The chooser's delegate call for a picked sub-account. The sign passed on has already lost its
// first character in DMNSubNameModel::setSign.
void PVLoginView::didSelectedDMNSubNameVCTableViewWithResponse(
    const std::shared_ptr<DMNSubNameModel>& model) {
    if (!model)
        return;
    ShareVale::sharedInstance()->setSubUserName(model->username());
    leaveWithSpring(model->login_time(), model->username(), model->sign());
}

// Leaves with the values of the sign-in itself instead of a sub-account's; a null response does
// nothing.
void PVLoginView::goToGameWithResponse(const std::shared_ptr<LoginResult>& response) {
    if (response)
        leaveWithSpring(response->sinceTime(), response->userName(), response->sign());
}

void PVLoginView::leaveWithSpring(const Text& logintime, const Text& userName, const Text& sign) {
    // The blocks own the panel, so it lives until the host has been told. The texts are captured
    // by value because the references may belong to a model that is gone when the animation ends.
    auto me = self();
    platform::ViewAnimation::animateWithSpring(
        0.6, 0, 0.75, 0, platform::AnimationOptionCurveEaseIn,
        [me] { me->setTransform(platform::AffineTransform::translation(0, 600)); },
        [me, logintime, userName, sign](bool) {
            // The host is told only after the panel has slid 600 points down, and whether or not
            // the animation ran to its end, since the flag is ignored. The delegate is read at
            // that moment, not when the animation starts.
            auto delegate = me->delegate();
            platform::callOptional(delegate.get(), &PVLoginViewDelegate::pvLoginViewLoginSuccessLogintime,
                                   logintime, userName, sign);
            me->endLoadingRing();
        });
}

void PVLoginView::DMNSubNameVCLoginOut() {
    // The notice step may have hidden the panel, so it is shown again before it returns to the
    // sign-in style. The stored name, password and sid are left as they are.
    setHidden(false);
    setUsingStyle(SignIn);
    ShareVale::sharedInstance()->setLoginStyle(0);
}

// ---- results and the screen ----

void PVLoginView::loginFailedMessage(const Text& message, const Text& code) {
    auto delegate = this->delegate();
    platform::callOptional(delegate.get(), &PVLoginViewDelegate::pvLoginViewLoginFaildeMessage, message,
                           code);
}

// Climbs from the superview and returns the nearest controller that is the next responder of an
// enclosing view. A panel outside a view tree gets null, so callers check before presenting.
std::shared_ptr<platform::ViewController> PVLoginView::viewController() const {
    for (auto view = superview(); view; view = view->superview())
        if (auto controller = std::dynamic_pointer_cast<platform::ViewController>(view->nextResponder()))
            return controller;
    return nullptr;
}
