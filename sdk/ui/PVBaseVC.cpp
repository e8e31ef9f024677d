/*
 * Sets up and clears the navigation bar for a screen and ends text entry. Loading builds the back
 * item, each appearance makes a fresh title label, and setTitle or SetBarTitleViewWithTitle fills
 * the navigation item's one title slot, the later call replacing the earlier. The back button
 * sends popAction, which clears the bar before leaving. A subclass overriding viewDidLoad or
 * viewWillAppear has to call these versions, or it lacks the back item or the title label.
 */
#include "sdk/ui/PVBaseVC.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "sdk/core/NSString+URLEncode.h"

using platform::Rect;

std::shared_ptr<platform::Label> PVBaseVC::makeTitleLabel(const Rect& frame) const {
    auto label = std::make_shared<platform::Label>(frame);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::boldSystem(kTitleFontSize));
    label->setTextColor(platform::Color::black());
    return label;
}

void PVBaseVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // A title set earlier stays on the old label, so a screen that wants its text on the new one
    // calls setTitle after this step.
    titlelable_ = makeTitleLabel(Rect(0, 0, 95, 30));
    view()->setNeedsUpdateConstraints();
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void PVBaseVC::viewDidLoad() {
    ViewController::viewDidLoad();
    createLeftItem();
}

void PVBaseVC::hiddenNavBar(bool hidden) {
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(hidden, false);
}

void PVBaseVC::SetBarTitleViewWithTitle(const std::optional<std::string>& title,
                                        const std::shared_ptr<platform::Image>& image) {
    auto container = std::make_shared<platform::View>(Rect(0, 0, 120, 30));
    container->setBackgroundColor(platform::Color::clear());
    container->setTag(kBarTitleViewTag);
    const auto navigation = navigationController();
    const Rect bar = navigation ? navigation->navigationBar()->frame() : Rect();
    // Centred on the bar: one of 320 x 44 gives (160, 22). Without a navigation controller the
    // default rectangle is used instead.
    container->setCenter({bar.width() / 2, bar.height() / 2});

    auto label = makeTitleLabel(Rect(25, 0, 95, 30));
    label->setText(title.value_or(""));
    container->addSubview(label);

    auto imageView = std::make_shared<platform::ImageView>(Rect(0, 0, 20, 20));
    imageView->setImage(image);
    // Only the vertical centre moves, from 10 to the label's 15. The image ends at x = 20 and the
    // label starts at 25, which leaves a gap of 5.
    imageView->setCenter({imageView->center().x, label->center().y});
    container->addSubview(imageView);

    navigationItem()->setTitleView(container);
}

void PVBaseVC::setTitle(const std::string& title) {
    if (titlelable_)
        titlelable_->setText(title);
    navigationItem()->setTitleView(titlelable_);
}

// Uses shared_from_this, so the screen must already be owned by a shared pointer; this cannot be
// called from a constructor.
void PVBaseVC::createLeftItem() {
    auto container = std::make_shared<platform::View>(Rect(15, 0, 70, 30));
    container->setBackgroundColor(platform::Color::clear());

    auto back = std::make_shared<platform::Button>(Rect(0, 2, 30, 25));
    back->setImage(platform::Image::named(URLEncode::getImagePath(kBackImageName)),
                   platform::ControlStateNormal);
    // Sent to the screen, so a subclass's popAction runs.
    auto self = std::static_pointer_cast<PVBaseVC>(shared_from_this());
    back->addTarget(platform::makeAction(self, "popAction", &PVBaseVC::popAction),
                    platform::ControlEventTouchUpInside);
    container->addSubview(back);

    navigationItem()->setLeftBarButtonItem(std::make_shared<platform::BarButtonItem>(container));
}

void PVBaseVC::hiddenLeftBtn() {
    // An item around an empty view takes the place of the back item, so the left slot stays filled
    // but shows nothing.
    navigationItem()->setLeftBarButtonItem(
        std::make_shared<platform::BarButtonItem>(std::make_shared<platform::View>()));
}

void PVBaseVC::popAction() {
    // Runs before the navigation check, so the back item disappears even when there is no
    // controller to leave.
    hiddenLeftBtn();
    const auto navigation = navigationController();
    if (!navigation)
        return;
    if (auto titleView = navigation->navigationBar()->viewWithTag(kBarTitleViewTag))
        titleView->removeFromSuperview();
    // With one screen there is nothing to pop back to, so the whole controller is dismissed; with
    // two or more, only the top screen goes.
    if (navigation->viewControllers().size() == 1)
        navigation->dismissViewController(true);
    else
        navigation->popViewController(true);
}

std::shared_ptr<platform::ActivityIndicator> PVBaseVC::makePageSpinner() {
    const platform::Rect screen = platform::Screen::main().bounds();
    // On a 320 x 480 screen this is (110, 160), so the spinner's own centre lies at 210, 30 points
    // above the middle.
    auto spinner = std::make_shared<platform::ActivityIndicator>(
        platform::Rect(screen.width() / 2 - 50, screen.height() / 2 - 80, 100, 100));
    spinner->setColor(platform::Color::red());
    return spinner;
}

bool PVBaseVC::textFieldShouldChangeCharacters(platform::TextField& field, platform::TextRange /*range*/,
                                               const std::string& replacement) {
    // Only a replacement that is exactly one newline counts; longer text that contains a newline
    // is let through.
    if (replacement == "\n") {
        field.resignFirstResponder();
        return false;
    }
    return true;
}

bool PVBaseVC::textFieldShouldBeginEditing(platform::TextField& /*field*/) {
    return true;
}

void PVBaseVC::touchesBegan(const platform::TouchSet& /*touches*/, const platform::Event* /*event*/) {
    view()->endEditing(true);
}
