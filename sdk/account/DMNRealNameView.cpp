/*
 * Loads the form from its nib, sends what was typed and passes the outcome to a weakly held
 * delegate. A new sign-in reply asks for a layout, and layoutSubviews adapts the button row to it.
 * An accepted check and a refusal both end in report, which hands over that same reply; a failed
 * check only shows its message, so the form stays for another try.
 */
#include "sdk/account/DMNRealNameView.h"

#include "platform/foundation/Scheduler.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Nib.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/ui/DMNMessage.h"
#include "sdk/ui/UIView+Extension.h"

namespace {

const platform::Color kFieldBorder = platform::Color::lightGray();

} // namespace

std::shared_ptr<DMNRealNameView> DMNRealNameView::realNameView() {
    auto nib = platform::Nib::load("DMNRealNameView", URLEncode::getBundlePath());
    if (!nib)
        return nullptr;
    const auto objects = nib->instantiate();
    if (objects.empty())
        return nullptr;
    // The cast gives null when the last object is of another class, so the caller must test the
    // result even after a good load.
    auto view = std::dynamic_pointer_cast<DMNRealNameView>(objects.back());
    if (view)
        view->setFrame(platform::Rect(0, 0, kWidth, kHeight));
    return view;
}

void DMNRealNameView::setReponse(std::shared_ptr<LoginResult> reponse) {
    reponse_ = std::move(reponse);
    // Only layoutSubviews acts on the reply, so a reply set after the first layout needs another
    // pass.
    setNeedsLayout();
}

void DMNRealNameView::awakeFromNib() {
    for (const auto& field : {numberView(), nameView()}) {
        if (!field)
            continue;
        UIViewExtension::setLayerCornerRadius(*field, kCornerRadius);
        UIViewExtension::setLayerBorderWidth(*field, 1, kFieldBorder);
    }
    for (const auto& button : {btn(), refuseBtn()})
        if (button)
            UIViewExtension::setLayerCornerRadius(*button, kCornerRadius);
}

void DMNRealNameView::layoutSubviews() {
    View::layoutSubviews();
    // Without a reply, or with a value other than "1", the layout from the nib stands.
    if (!reponse_ || reponse_->isCancel() != "1")
        return;
    if (auto refuse = refuseBtn())
        refuse->setHidden(true);
    if (auto submit = btn()) {
        // The button runs from 18 to 18 + 264 = 282, which leaves 18 of the form's width of 300.
        UIViewExtension::setX(*submit, kFullRowX);
        UIViewExtension::setWidth(*submit, kFullRowWidth);
    }
}

void DMNRealNameView::btnClick() {
    const auto nameField = realNameF();
    const auto numberField = userNumberF();
    // A missing field is sent as no value, an empty field as an empty text.
    const PVLoginAPI::Text realName = nameField ? PVLoginAPI::Text(nameField->text()) : std::nullopt;
    const PVLoginAPI::Text userNumber = numberField ? PVLoginAPI::Text(numberField->text()) : std::nullopt;
    auto self = std::static_pointer_cast<DMNRealNameView>(shared_from_this());
    PVLoginAPI::postRealNameToServerWithRealName(
        realName, userNumber,
        [self](const ReplyText& message) {
            DMNMessage::showMessage(message);
            // The pending call holds the form, so it reports even after leaving the screen.
            platform::Scheduler::main().postAfter(kReportDelay, [self] { self->report(); });
        },
        [](const ReplyText& message) { DMNMessage::showMessage(message); });
}

void DMNRealNameView::cancelBtnClick() {
    report();
}

void DMNRealNameView::report() {
    // The delegate may drop its last reference to the form during the call; this one keeps the
    // object alive until report returns.
    const auto keep = shared_from_this();
    if (auto owner = delegate())
        platform::callOptional(owner.get(), &DMNRealNameDelegate::DMNRealNameView, *this, reponse_);
}

void DMNRealNameView::touchesBegan(const platform::TouchSet& /*touches*/, const platform::Event* /*event*/) {
    endEditing(true);
}

// The strings tie names in the nib to members, so a rename has to be made on both sides.
void DMNRealNameView::registerClass() {
    platform::ClassRegistry::shared()
        .add<DMNRealNameView>("DMNRealNameView", "View")
        .outlet("numberView", &DMNRealNameView::numberView_)
        .outlet("nameView", &DMNRealNameView::nameView_)
        .outlet("btn", &DMNRealNameView::btn_)
        .outlet("refuseBtn", &DMNRealNameView::refuseBtn_)
        .outlet("userNumberF", &DMNRealNameView::userNumberF_)
        .outlet("realNameF", &DMNRealNameView::realNameF_)
        .action("btnClick", &DMNRealNameView::btnClick)
        .action("cancelBtnClick", &DMNRealNameView::cancelBtnClick)
        .awake(&DMNRealNameView::awakeFromNib);
}

void SdkAccountClasses::registerDMNRealNameView() {
    DMNRealNameView::registerClass();
}
