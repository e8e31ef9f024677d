#pragma once
// The real-name form: a real name and an identity-card number, sent to the SDK server as the
// real-name check. Its owner (the sign-in panel) sets `reponse` and `delegate` and adds it; the
// form reports "done" through its delegate after an accepted check (1.0 s after the server's
// message) or at once when the user refuses, and never removes itself. A sign-in reply whose
// `isCancel` is "1" takes the refuse button away: the submit button then fills the row.
//
// Layout: the nib "DMNRealNameView" of the SDK resource bundle. Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "sdk/account/DMNRealNameDelegate.h"
#include "sdk/api/LoginResult.h"

#include <memory>

class DMNRealNameView : public platform::View {
public:
    static constexpr double kWidth = 300;
    static constexpr double kHeight = 310;
    static constexpr double kCornerRadius = 5;
    // The submit button alone, when refusing is not allowed.
    static constexpr double kFullRowX = 18;
    static constexpr double kFullRowWidth = 264;
    // After an accepted check, before the delegate hears of it.
    static constexpr double kReportDelay = 1.0;

    std::string_view className() const override { return "DMNRealNameView"; }

    // A new form from the nib (its last top-level object) at (0, 0, 300, 310); nothing when the
    // nib cannot be loaded.
    static std::shared_ptr<DMNRealNameView> realNameView();

    // Not owned.
    std::shared_ptr<DMNRealNameDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<DMNRealNameDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<LoginResult>& reponse() const { return reponse_; }
    void setReponse(std::shared_ptr<LoginResult> reponse);

    std::shared_ptr<platform::View> numberView() const { return numberView_.lock(); }
    std::shared_ptr<platform::View> nameView() const { return nameView_.lock(); }
    std::shared_ptr<platform::Button> btn() const { return btn_.lock(); }
    std::shared_ptr<platform::Button> refuseBtn() const { return refuseBtn_.lock(); }
    std::shared_ptr<platform::TextField> userNumberF() const { return userNumberF_.lock(); }
    std::shared_ptr<platform::TextField> realNameF() const { return realNameF_.lock(); }

    // Rounded, bordered field frames and rounded buttons.
    void awakeFromNib();
    // Refusing not allowed: the refuse button hidden, the submit button over the whole row.
    void layoutSubviews() override;
    // Submit: sends both texts as typed (empty ones too); each tap sends one check.
    void btnClick();
    // Refuse: tells the delegate at once; nothing is sent.
    void cancelBtnClick();
    // Ends editing, so the keyboard goes away; the touch goes no further.
    void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;

    static void registerClass();

private:
    void report();

    std::weak_ptr<DMNRealNameDelegate> delegate_;
    std::shared_ptr<LoginResult> reponse_;
    std::weak_ptr<platform::View> numberView_;
    std::weak_ptr<platform::View> nameView_;
    std::weak_ptr<platform::Button> btn_;
    std::weak_ptr<platform::Button> refuseBtn_;
    std::weak_ptr<platform::TextField> userNumberF_;
    std::weak_ptr<platform::TextField> realNameF_;
};
