#pragma once
// The base of the SDK's screens: the same navigation-bar furniture (a back item sending the
// overridable popAction, a bold title label or an image-and-title view, hiding the bar or the
// back item) and ending text editing on the return key or a touch outside a field. Fields whose
// delegate is the screen get the return-key rule; which fields use it is the screens' choice.
// Main thread only.

#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class PVBaseVC : public platform::ViewController, public platform::TextFieldDelegate {
public:
    // Marks the image-and-title view in the bar, so that popAction can take it out again.
    static constexpr int kBarTitleViewTag = 10001;
    static constexpr const char* kBackImageName = "PV_nav_back";
    static constexpr double kTitleFontSize = 20;

    std::string_view className() const override { return "PVBaseVC"; }

    // A new, empty title label at every appearance (not put into the bar here).
    const std::shared_ptr<platform::Label>& titlelable() const { return titlelable_; }
    void setTitlelable(std::shared_ptr<platform::Label> label) { titlelable_ = std::move(label); }

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;

    void hiddenNavBar(bool hidden);
    void SetBarTitleViewWithTitle(const std::optional<std::string>& title,
                                  const std::shared_ptr<platform::Image>& image);
    // Shows the title in titlelable as the bar's title view; the platform's own title stays unset.
    // Before the first appearance there is no label, so the bar's title view is only cleared.
    void setTitle(const std::string& title) override;
    void createLeftItem();
    void hiddenLeftBtn();
    // The back action: hides the back item, takes the image-and-title view out of the bar, then
    // dismisses the navigation controller when this is its only screen, else pops one screen.
    virtual void popAction();

    // The red loading indicator of the SDK's web pages, not yet in a view: 100 x 100, centred
    // across the main screen, its top 80 points above the screen's middle.
    static std::shared_ptr<platform::ActivityIndicator> makePageSpinner();

    // "\n" (the return key) gives up the focus and is not inserted; every other change is allowed.
    bool textFieldShouldChangeCharacters(platform::TextField& field, platform::TextRange range,
                                         const std::string& replacement) override;
    bool textFieldShouldBeginEditing(platform::TextField& field) override;
    // Ends editing in the screen's view; the touch goes no further.
    void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;

private:
    std::shared_ptr<platform::Label> makeTitleLabel(const platform::Rect& frame) const;

    std::shared_ptr<platform::Label> titlelable_;
};
