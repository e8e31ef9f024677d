#pragma once
// The navigation controller of the SDK's screens: a white bar, and the rotation questions
// answered by the screen on top. Always made with a root screen.

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <memory>

class PVBaseNav : public platform::NavigationController {
public:
    explicit PVBaseNav(std::shared_ptr<platform::ViewController> root);
    std::string_view className() const override { return "PVBaseNav"; }

    void viewDidLoad() override;
    void initView();

    bool shouldAutorotate() override;
    unsigned supportedInterfaceOrientations() override;
    platform::Orientation preferredInterfaceOrientationForPresentation() override;

    // Declared by the interface; nothing sets or reads it.
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<platform::Label> label) { titleLabel_ = std::move(label); }

private:
    std::shared_ptr<platform::Label> titleLabel_;
};
