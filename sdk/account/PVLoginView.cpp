// The sign-in panel's forms: styles, input checks, the SMS code, both sign-ups, the style
// switches, the drop-down, the keyboard and the panel's own layout. The sign-in chain is in
// PVLoginViewChain.cpp.

#include "sdk/account/PVLoginView.h"

#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/AttributedText.h"
#include "platform/gfx/Image.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/ui/TableViewCell.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/ui/DMNMessage.h"
#include "sdk/ui/UIView+Extension.h"

#include <algorithm>
#include <array>

namespace {

using platform::Color;
using platform::ControlEventTouchUpInside;

constexpr const char* kAgreementTitle = "《用户注册服务协议》";
constexpr const char* kCodeTitle = "获取验证码";
constexpr const char* kCodeAgainTitle = "重新获取";
constexpr double kAgreementFontSize = 12;

// One row of the layout-constant table; nothing leaves the constant as it was.
struct StyleConstants {
    // kConstants fills these by position, so moving a member changes what each row's values mean.
    // Empty and 0 differ: 0 closes a section, empty keeps whatever the last style left.
    std::optional<double> loginViewH, registerH, signCodeH, distace, accountViewH, iphoneViewH, welcomeTitleH,
        progressH, changeBtnH;
};

// Indexed by Style, so the rows follow the enum's order. Rows 1 and 2 both open the 310-high
// sign-up section, but by name sets accountViewH 30 and iphoneViewH 0, while by phone does the
// reverse and adds a 46-high code row. Rows 3 and 4 close both forms and differ in changeBtnH, 40
// against 0.
constexpr std::array<StyleConstants, 5> kConstants{{
    {310, 0, {}, {}, {}, {}, 0, 0, 0},
    {0, 310, 0, 50, 30, 0, 0, 0, 0},
    {0, 310, 46, 20, 0, 30, 0, 0, 0},
    {0, 0, {}, {}, {}, {}, 30, 85, 40},
    {0, 0, {}, {}, {}, {}, 30, 85, 0},
}};

void setConstant(const std::shared_ptr<platform::LayoutConstraint>& constraint, std::optional<double> value) {
    if (constraint && value)
        constraint->setConstant(*value);
}

// A missing constraint counts as 0, which layoutSubviews treats as a closed section.
double constantOf(const std::shared_ptr<platform::LayoutConstraint>& constraint) {
    return constraint ? constraint->constant() : 0;
}

std::string secondsLeft(int count) {
    return "剩余" + std::to_string(count) + "秒";
}

// Counts UTF-16 units, so a character outside the basic plane counts as two. A missing field gives
// 0 and so fails the length checks.
std::size_t lengthOf(const std::shared_ptr<platform::TextField>& field) {
    return field ? platform::text::utf16Length(field->text()) : 0;
}

void frameBox(const std::shared_ptr<platform::View>& box) {
    if (!box)
        return;
    UIViewExtension::setLayerCornerRadius(*box, PVLoginView::kBoxCornerRadius);
    UIViewExtension::setLayerBorderWidth(*box, 1, Color::lightGray());
}

} // namespace

std::shared_ptr<PVLoginView> PVLoginView::self() {
    return std::static_pointer_cast<PVLoginView>(shared_from_this());
}

// ---- styles ----

void PVLoginView::setUsingStyle(std::int64_t style) {
    // Stored before the range test: an unknown value is kept and stops the count-down, but leaves
    // constants, texts and ring as they were.
    UsingStyle_ = style;
    if (auto button = sendCodeBtn())
        button->stopCountDown(); // its finish text re-enables it
    if (style < SignIn || style > SigningUp)
        return;
    applyConstants(style);
    switch (style) {
    case SignIn:
        styleSignIn();
        break;
    case SignUpByName:
    case SignUpByPhone:
        styleSignUp(style);
        break;
    case SigningIn:
        styleBusy("正在登陆", true);
        break;
    default:
        styleBusy("正在注册", false);
        break;
    }
    // Styles 3 and 4 are left out because styleBusy has just put up their ring, and ending it here
    // would dismiss the new one.
    if (style <= SignUpByPhone)
        endLoadingRing();
    setNeedsLayout();
}

// at() throws for a style outside 0 to 4, so the range test in setUsingStyle has to come first.
void PVLoginView::applyConstants(std::int64_t style) {
    const StyleConstants& row = kConstants.at(static_cast<std::size_t>(style));
    setConstant(loginViewH(), row.loginViewH);
    setConstant(registerH(), row.registerH);
    setConstant(signCodeH(), row.signCodeH);
    setConstant(distace(), row.distace);
    setConstant(accountViewH(), row.accountViewH);
    setConstant(iphoneViewH(), row.iphoneViewH);
    setConstant(welcomeTitleH(), row.welcomeTitleH);
    setConstant(progressH(), row.progressH);
    setConstant(changeBtnH(), row.changeBtnH);
}

// Unlike styleSignUp, this leaves the fields' text alone, so a typed name and password are still
// there after a visit to sign-up.
void PVLoginView::styleSignIn() {
    frameBox(LoginNameView());
    frameBox(LoginPwdView());
    auto me = self();
    if (auto name = loginName()) {
        name->setReturnKeyType(platform::ReturnKeyType::Next);
        name->setDelegate(me);
    }
    if (auto password = loginPwd()) {
        password->setReturnKeyType(platform::ReturnKeyType::Done);
        password->setClearButtonMode(platform::FieldViewMode::WhileEditing);
        password->setDelegate(me);
    }
    // Adding the same target and selector again changes nothing.
    if (auto button = accuntChange())
        button->addTarget(platform::makeAction(me, "btnUpOrDown:", &PVLoginView::btnUpOrDown),
                          ControlEventTouchUpInside);
    if (auto button = showOrHiddenBtn())
        button->addTarget(platform::makeAction(me, "btnShowOrHidden:", &PVLoginView::btnShowOrHidden),
                          ControlEventTouchUpInside);
}

void PVLoginView::styleSignUp(std::int64_t style) {
    auto me = self();
    const bool byPhone = style == SignUpByPhone;
    if (byPhone) {
        frameBox(registerNameView());
        frameBox(registerPwdView());
        frameBox(iphoneCodeView());
    }
    if (auto title = state())
        title->setText(byPhone ? "手机注册" : "账号注册");
    if (auto name = registerName()) {
        name->setPlaceholder(byPhone ? "请输入手机号码" : "6-12位字母或数字");
        name->setKeyboardType(byPhone ? platform::KeyboardType::NumberPad : platform::KeyboardType::Default);
        name->setReturnKeyType(platform::ReturnKeyType::Next);
        // Both sign-ups share this field, so it is emptied to keep a phone number from turning
        // into a user name. It also means that a failed sign-up comes back to empty fields.
        name->setText("");
        name->setDelegate(me);
    }
    if (byPhone) {
        if (auto button = sendCodeBtn())
            button->titleLabel()->setFont(platform::Font::system(15));
        if (auto code = signCode()) {
            code->setKeyboardType(platform::KeyboardType::NumberPad);
            code->setText("");
            code->setReturnKeyType(platform::ReturnKeyType::Next);
            code->setDelegate(me);
        }
    }
    if (auto icon = registerNameIconView())
        icon->setImage(
            platform::Image::named(URLEncode::getImagePath(byPhone ? "por_phoneNumber.png" : "por_user")));
    if (auto password = registerpwd()) {
        password->setText("");
        password->setReturnKeyType(platform::ReturnKeyType::Done);
        password->setDelegate(me);
    }
    showAgreementTitle();
    if (auto button = selectBtn())
        button->addTarget(
            platform::makeAction(me, "btnSelectedOrUnselected:", &PVLoginView::btnSelectedOrUnselected),
            ControlEventTouchUpInside);
}

void PVLoginView::showAgreementTitle() {
    auto link = protocalbtn();
    if (!link)
        return;
    platform::TextAttributes attributes;
    attributes.underlineStyle = platform::LineStyle::Single;
    attributes.font = platform::Font::system(kAgreementFontSize);
    attributes.foregroundColor = link->titleColor(platform::ControlStateNormal);
    link->setAttributedTitle(platform::AttributedText(kAgreementTitle, attributes),
                             platform::ControlStateNormal);
}

void PVLoginView::styleBusy(const char* title, bool welcome) {
    // dp_ remembers one ring, so the earlier one must end before it is replaced. After an accepted
    // sign-up the panel goes from style 4 to style 3, and the first ring ends here.
    endLoadingRing();
    auto ring = std::make_shared<PVProgressDP>(platform::Rect(0, 0, 144, 85));
    // dp_ is weak; the ring lives on as a subview of its holder. Its height of 85 equals the
    // progressH that kConstants gives styles 3 and 4.
    dp_ = ring;
    if (auto holder = progressView())
        holder->addSubview(ring);
    ring->showWithTitle(std::string(title));
    if (auto line = tishiTitle()) {
        // The name must be stored before style 3 is set: "abc123" gives "abc123, 欢迎回来", and an
        // unset name leaves that part blank.
        if (welcome)
            line->setText(currentUserName_.value_or("") + ", 欢迎回来");
        else
            line->setText("");
    }
}

void PVLoginView::endLoadingRing() {
    if (auto ring = dp())
        ring->dismiss();
}

// ---- checks and the main button ----

bool PVLoginView::check() {
    struct Check {
        bool fails;
        const char* message;
    };
    // List order is priority: the conditions are worked out as the list is built, then the first
    // that fails is shown alone. With both sign-in fields empty, the user sees just the password
    // message.
    std::vector<Check> checks;
    switch (UsingStyle_) {
    case SignIn:
        checks = {{lengthOf(loginPwd()) == 0, "密码不能为空"},
                  {lengthOf(loginName()) == 0, "用户名不能为空"}};
        break;
    case SignUpByName:
        // Five units fail and six pass. A missing agreement button counts as not agreed.
        checks = {{lengthOf(registerpwd()) < 6, "密码不少于6位"},
                  {lengthOf(registerName()) < 6, "用户名不少于6位"},
                  {!selectBtn() || !selectBtn()->isSelected(), "请确认协议"}};
        break;
    case SignUpByPhone:
        checks = {{lengthOf(registerpwd()) < 6, "密码不少于6位"},
                  {lengthOf(signCode()) == 0, "验证码不能为空"},
                  {lengthOf(registerName()) != 11, "手机号码位数不对"},
                  {!selectBtn() || !selectBtn()->isSelected(), "请确认协议"}};
        break;
    default:
        break;
    }
    for (const Check& c : checks)
        if (c.fails) {
            DMNMessage::showMessage(std::string(c.message));
            return false;
        }
    return true;
}

void PVLoginView::gotoLoginAndQuickRegister(platform::Button* /*sender*/) {
    endEditing(true);
    // Copied because setUsingStyle(SigningUp) overwrites UsingStyle_, while the reply handlers
    // need the form the user came from.
    const std::int64_t style = UsingStyle_;
    // Signing in and signing up both leave the form styles before their request goes out, so a
    // second tap meanwhile stops here.
    if (style != SignIn && style != SignUpByName && style != SignUpByPhone)
        return;
    if (!check())
        return;
    if (style == SignIn) {
        // postLogin signs in with these members and the welcome line shows the name, so both are
        // stored first.
        currentUserName_ = loginName() ? loginName()->text() : std::string();
        currenPwd_ = loginPwd() ? loginPwd()->text() : std::string();
        postLogin();
        return;
    }
    // Style 4 does not touch the sign-up fields, so reading them after the switch still gets the
    // typed text.
    setUsingStyle(SigningUp);
    currentUserName_ = registerName() ? registerName()->text() : std::string();
    currenPwd_ = registerpwd() ? registerpwd()->text() : std::string();
    // Weak, so a pending request does not keep a closed panel alive; a reply that comes after it
    // is gone is dropped.
    std::weak_ptr<PVLoginView> weak = self();
    auto accepted = [weak, style](const std::shared_ptr<RegisterResult>& result) {
        if (auto me = weak.lock())
            me->registerFinished(style, result, std::nullopt, true);
    };
    auto refused = [weak, style](const ReplyText& message) {
        if (auto me = weak.lock())
            me->registerFinished(style, nullptr, message, false);
    };
    if (style == SignUpByName)
        PVLoginAPI::registerNewWithUsername(currentUserName_, currenPwd_, accepted, refused);
    else
        PVLoginAPI::registerNewWithPhoneNumber(
            currentUserName_, signCode() ? signCode()->text() : std::string(), currenPwd_, accepted, refused);
}

// Both reply handlers end here. After an acceptance the panel stays in style 4 for the one-second
// wait, kept alive by the scheduled lambda, until postLogin takes over.
void PVLoginView::registerFinished(std::int64_t fromStyle, const std::shared_ptr<RegisterResult>& result,
                                   const Text& failure, bool accepted) {
    if (accepted) {
        DMNMessage::showMessage(std::string("注册成功"));
        // An accepted reply without a result unsets both instead of keeping the typed values.
        currentUserName_ = result ? result->userName() : std::nullopt;
        currenPwd_ = result ? result->userPwd() : std::nullopt;
        // Signs in with what the server returned; nothing cancels this wait.
        platform::Scheduler::main().postAfter(kSignUpWait, [me = self()] { me->postLogin(); });
        return;
    }
    // The form comes back before the failure is passed on with code "-8", so the panel is already
    // in fromStyle when the host hears of it.
    DMNMessage::showMessage(failure);
    setUsingStyle(fromStyle);
    loginFailedMessage(failure, std::string(kSignUpFailedCode));
}

// ---- SMS code ----

void PVLoginView::sendCode(platform::CountDownButton* /*sender*/) {
    endEditing(true);
    auto number = registerName();
    // The same length rule as in check(). A missing field has length 0 and returns here, so number
    // is not null below.
    if (lengthOf(number) != 11) {
        DMNMessage::showMessage(std::string("请填写正确的手机号"));
        return;
    }
    std::weak_ptr<PVLoginView> weak = self();
    PVLoginAPI::getAuthCodeWithPhoneNumber(
        number->text(),
        [weak](const std::shared_ptr<RegisterResult>& result) {
            // Shown before the panel is looked up, so the user sees the reply's message even if
            // the panel has gone.
            DMNMessage::showMessage(result ? result->mesage() : std::nullopt);
            auto me = weak.lock();
            auto button = me ? me->sendCodeBtn() : nullptr;
            if (!button)
                return;
            // Blocks a second request during the count; the finish text set in awakeFromNib
            // enables the button again. The title is set by hand so that it reads 30 at once.
            button->setEnabled(false);
            button->setTitle(secondsLeft(kCodeSeconds), platform::ControlStateNormal);
            button->startCountDown(kCodeSeconds);
        },
        [weak](const ReplyText& message) {
            DMNMessage::showMessage(message);
            auto me = weak.lock();
            auto button = me ? me->sendCodeBtn() : nullptr;
            if (!button)
                return;
            // A failure starts no count-down, so the user can ask again at once.
            button->setEnabled(true);
            button->setTitle(std::string(kCodeTitle), platform::ControlStateNormal);
        });
}

// ---- style switches and selected-state buttons ----

void PVLoginView::regist(platform::Button* /*sender*/) {
    setUsingStyle(SignUpByPhone);
    endEditing(true);
}

void PVLoginView::phoneRegister(platform::Button* /*sender*/) {
    setUsingStyle(SignUpByPhone);
    endEditing(true);
}

void PVLoginView::accountRegister(platform::Button* /*sender*/) {
    setUsingStyle(SignUpByName);
    endEditing(true);
}

void PVLoginView::backLogin(platform::Button* /*sender*/) {
    setUsingStyle(SignIn);
    endEditing(true);
}

void PVLoginView::changeBtn(platform::Button* /*sender*/) {
    setUsingStyle(SignIn);
    // Scheduled steps are looked up by the panel's address, so this drops what waits for this
    // panel. The wait in registerFinished is not among them.
    platform::Scheduler::main().cancelPerforms(this);
}

void PVLoginView::btnShowOrHidden(platform::Button* sender) {
    platform::Button* button = sender ? sender : showOrHiddenBtn().get();
    if (!button)
        return;
    // Selected means the password is readable. On the first tap isSelected is false, so secure
    // entry goes off and the button then becomes selected; the next tap reverses both. Flipping
    // the button first would invert the result.
    if (auto password = loginPwd())
        password->setSecureTextEntry(button->isSelected());
    button->setSelected(!button->isSelected());
}

// check() reads this selected state as consent to the agreement. No style resets it, so a tick
// survives switching between the two sign-ups.
void PVLoginView::btnSelectedOrUnselected(platform::Button* sender) {
    platform::Button* button = sender ? sender : selectBtn().get();
    if (button)
        button->setSelected(!button->isSelected());
}

// ---- remembered-accounts drop-down ----

void PVLoginView::btnUpOrDown(platform::Button* sender) {
    platform::Button* button = sender ? sender : accuntChange().get();
    if (!button)
        return;
    // Selected means the list is open, so each way of closing it must clear the state: a second
    // tap here, or a chosen row in didSelectRowAtIndexPath.
    if (!button->isSelected()) {
        setUpAccountsSelectedUI();
    } else if (auto open = tableView()) {
        open->removeFromSuperview();
    }
    button->setSelected(!button->isSelected());
}

void PVLoginView::setUpAccountsSelectedUI() {
    auto dropDown = AccountTableView::make();
    dropDown->setBackgroundColor(Color::rgba(240.0 / 255, 240.0 / 255, 240.0 / 255, 1));
    dropDown->setFrame(platform::Rect(kDropDownX, kDropDownY, kDropDownWidth, kDropDownHeight));
    dropDown->setDelegate(self());
    // The panel holds the list as a subview and tableView_ just points at it. It ends at 116 + 126
    // = 242, inside the 310-high sign-in form, so layoutSubviews does not grow the panel for it.
    addSubview(dropDown);
    tableView_ = dropDown;
}

void PVLoginView::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    std::string name;
    // The name comes from the cell's label, the password from the entry of the same row; whichever
    // cannot be found stays empty.
    if (auto cell = table.cellForRowAtIndexPath(indexPath)) {
        cell->textLabel()->setTextColor(Color::red());
        name = cell->textLabel()->text();
    }
    std::string password;
    if (auto* accounts = dynamic_cast<AccountTableView*>(&table)) {
        const auto& entries = accounts->dataArray();
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < entries.size())
            password = entries[static_cast<std::size_t>(indexPath.row)].passWord;
    }
    // Both fields are overwritten, even with empty text, so a password typed for one account does
    // not stay beside another's name.
    if (auto field = loginName())
        field->setText(name);
    if (auto field = loginPwd())
        field->setText(password);
    if (auto button = accuntChange())
        button->setSelected(false);
    // Last, because the superview may hold the final reference to the table, whose entries are
    // read above.
    table.removeFromSuperview();
}

// ---- keyboard and touches ----

bool PVLoginView::textFieldShouldReturn(platform::TextField& field) {
    field.resignFirstResponder();
    // Return walks through the form: by phone it goes number, code, password; by name it skips the
    // code. From a password field next stays empty, so the keyboard just closes.
    std::shared_ptr<platform::TextField> next;
    if (&field == loginName().get())
        next = loginPwd();
    else if (&field == registerName().get())
        next = UsingStyle_ == SignUpByName    ? registerpwd()
               : UsingStyle_ == SignUpByPhone ? signCode()
                                              : nullptr;
    else if (&field == signCode().get())
        next = registerpwd();
    if (next)
        next->becomeFirstResponder();
    return true;
}

void PVLoginView::touchesBegan(const platform::TouchSet& /*touches*/, const platform::Event* /*event*/) {
    endEditing(true);
}

// ---- scene ----

void PVLoginView::awakeFromNib() {
    if (auto button = sendCodeBtn()) {
        button->setChangeText([](platform::CountDownButton&, int count) { return secondsLeft(count); });
        // Does more than supply a title: it enables the button that sendCode disabled, both when
        // the count runs out and when setUsingStyle stops it early.
        button->setFinishText([](platform::CountDownButton& b) {
            b.setEnabled(true);
            return std::string(kCodeAgainTitle);
        });
    }
}

void PVLoginView::layoutSubviews() {
    // As tall as the open sections, with room for the loading ring's title, and centred in the
    // superview (the scene gives the panel no fixed place, since the host moves it by transform).
    const double login = constantOf(loginViewH());
    const double signUp = constantOf(registerH());
    const double progress = constantOf(progressH());
    const double busy = constantOf(welcomeTitleH()) + progress + constantOf(changeBtnH()) +
                        (progress > 0 ? kRingTitleRoom : 0);
    // With all constraints connected, style 3 gives 30 + 85 + 40 + 36 = 191, plus margins of 24
    // and 20, so 235; style 4 lacks the 40 and gives 195. Sign-in gives 310 without margins, and
    // both sign-ups 310 + 8 = 318.
    const bool formsClosed = login + signUp == 0;
    const double top = formsClosed ? 24 : 0;
    const double bottom = formsClosed ? 20 : signUp > 0 ? 8 : 0;
    double height = top + login + signUp + busy + bottom;
    auto sections = sections_.lock();
    // The sections view is skipped because its frame still has the height of the last pass:
    // counting it would hold the panel at 318 when it should shrink to 235. Hidden children take
    // no room.
    for (const auto& child : subviews())
        if (child != sections && !child->isHidden())
            height = std::max(height, child->frame().maxY());

    const platform::Rect b = bounds();
    // Written just when it differs, so a pass that finds the right height leaves the bounds alone.
    if (b.height() != height)
        setBounds(platform::Rect(b.x(), b.y(), b.width(), height));
    if (sections)
        sections->setFrame(platform::Rect(0, top, b.width(), height - top));
    if (auto super = superview()) {
        const platform::Rect outer = super->bounds();
        setCenter({outer.midX(), outer.midY()});
    }
}

// The strings are the names by which the scene connects its parts and actions, so renaming one
// here means renaming it in the scene. An outlet left unconnected stays empty, which the methods
// above test for. The names of the three actions that the styles add in code must also match those
// in makeAction.
void PVLoginView::registerClass() {
    platform::ClassRegistry::shared()
        .add<PVLoginView>("PVLoginView", "View")
        .outlet("loginName", &PVLoginView::loginName_)
        .outlet("loginPwd", &PVLoginView::loginPwd_)
        .outlet("LoginNameView", &PVLoginView::LoginNameView_)
        .outlet("LoginPwdView", &PVLoginView::LoginPwdView_)
        .outlet("accuntChange", &PVLoginView::accuntChange_)
        .outlet("showOrHiddenBtn", &PVLoginView::showOrHiddenBtn_)
        .outlet("registerName", &PVLoginView::registerName_)
        .outlet("registerNameIconView", &PVLoginView::registerNameIconView_)
        .outlet("registerpwd", &PVLoginView::registerpwd_)
        .outlet("signCode", &PVLoginView::signCode_)
        .outlet("sendCodeBtn", &PVLoginView::sendCodeBtn_)
        .outlet("registerNameView", &PVLoginView::registerNameView_)
        .outlet("registerPwdView", &PVLoginView::registerPwdView_)
        .outlet("iphoneCodeView", &PVLoginView::iphoneCodeView_)
        .outlet("state", &PVLoginView::state_)
        .outlet("selectBtn", &PVLoginView::selectBtn_)
        .outlet("protocalbtn", &PVLoginView::protocalbtn_)
        .outlet("tishiTitle", &PVLoginView::tishiTitle_)
        .outlet("progressView", &PVLoginView::progressView_)
        .outlet("sections", &PVLoginView::sections_)
        .outlet("loginViewH", &PVLoginView::loginViewH_)
        .outlet("registerH", &PVLoginView::registerH_)
        .outlet("signCodeH", &PVLoginView::signCodeH_)
        .outlet("distace", &PVLoginView::distace_)
        .outlet("accountViewH", &PVLoginView::accountViewH_)
        .outlet("iphoneViewH", &PVLoginView::iphoneViewH_)
        .outlet("welcomeTitleH", &PVLoginView::welcomeTitleH_)
        .outlet("progressH", &PVLoginView::progressH_)
        .outlet("changeBtnH", &PVLoginView::changeBtnH_)
        .action("gotoLoginAndQuickRegister:", &PVLoginView::gotoLoginAndQuickRegister)
        .action("sendCode:", &PVLoginView::sendCode)
        .action("regist:", &PVLoginView::regist)
        .action("phoneRegister:", &PVLoginView::phoneRegister)
        .action("accountRegister:", &PVLoginView::accountRegister)
        .action("backLogin:", &PVLoginView::backLogin)
        .action("changeBtn:", &PVLoginView::changeBtn)
        .action("btnShowOrHidden:", &PVLoginView::btnShowOrHidden)
        .action("btnSelectedOrUnselected:", &PVLoginView::btnSelectedOrUnselected)
        .action("btnUpOrDown:", &PVLoginView::btnUpOrDown)
        .awake(&PVLoginView::awakeFromNib);
}

namespace SdkAccountClasses {

void registerPVLoginView() {
    PVLoginView::registerClass();
}

} // namespace SdkAccountClasses
