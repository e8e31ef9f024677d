#pragma once
// The floating user-centre button over the game. It rests half hidden on an edge of the screen
// (its centre on the edge); a first tap pulls it 50 points into view, a second tap opens the
// user-centre menu (PVHelperVC) in the custom presentation style with a cross-dissolve. A drag
// that gets 30 points away from the button's centre moves it with the finger; on release it
// snaps to the edge chosen by checkingDirection, or stays where it was dropped.
//
// There is one per run: the sign-in host makes it through the class registry under the name
// "DMNHelperBtn" (from code: loadHelperBtn), gives it the sign-out action (LoginOutCarrier) and
// adds it to the game window; SDK screens find it as the first key-window subview of that class
// name. The menu gets a sign-out callback that holds this button weakly.
//
// Every distance, speed and edge test reads the main screen's bounds at the moment of use; a
// rotation does not move the button (screenFlag is refreshed at the next touch-up). Main thread
// only.

#include "platform/gfx/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapRecognizer.h"
#include "sdk/ui/LoginOutCarrier.h"

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

class DMNHelperBtn : public platform::Button, public LoginOutCarrier {
public:
    static constexpr double kSize = 60;
    static constexpr double kOriginY = 100;
    static constexpr double kDragThreshold = 30; // finger to centre, for a drag to start
    static constexpr double kEdgeZone = 50;      // snapping zone, and the pull-in distance
    static constexpr double kSpeed = 600;        // points per second of every move to a point
    static constexpr double kSnapSeconds = 0.1;
    static constexpr const char* kImageName = "PV_HelpBtn_WaitIcon";
    static constexpr const char* kStoryboardName = "PVUserShow";
    static constexpr const char* kMenuScene = "PVHelperVC";

    enum Status { Resting = 0, Out = 1 };
    enum Edge { Left = 0, Top = 1, Right = 2, Bottom = 3, Stay = 4 };

    std::string_view className() const override { return kHelperButtonClassName; }

    // A new button, made with init.
    static std::shared_ptr<DMNHelperBtn> loadHelperBtn();
    // Frame (W - 30, 100, 60, 60), the bundle's image, status 0, the touch highlight, endDo on
    // touch-up-inside, then recordScreenStatus.
    void init();

    // ---- state ----
    int status() const { return status_; }
    // Stores the status, then runs the pull-in check.
    void setStatus(int status);
    int btnAnimations() const { return btnAnimations_; }
    void setBtnAnimations(int edge) { btnAnimations_ = edge; }
    int screenFlag() const { return screenFlag_; }
    void setScreenFlag(int flag) { screenFlag_ = flag; }
    bool isMoving() const { return isMoving_; }
    void setIsMoving(bool moving) { isMoving_ = moving; }
    // Declared; nothing sets or reads it.
    const std::shared_ptr<platform::TapRecognizer>& touchTap() const { return touchTap_; }
    void setTouchTap(std::shared_ptr<platform::TapRecognizer> tap) { touchTap_ = std::move(tap); }
    int touchCount() const { return touchCount_; }
    void setTouchCount(int count) { touchCount_ = count; }
    const std::function<void()>& loginOutBlock() const override { return loginOutBlock_; }
    void setLoginOutBlock(std::function<void()> block) override { loginOutBlock_ = std::move(block); }

    // ---- behaviour ----
    // Every touch-up inside the button: snap after a drag, open the menu when out, else come out.
    void endDo();
    void doShowHelperVC();
    void startAnimation(int edge);
    int checkingDirection() const;
    void recordScreenStatus();
    // Follows the finger once it is 30 points from the centre; the control's own handling of
    // the movement is not called.
    void touchesMoved(const platform::TouchSet& touches, const platform::Event* event) override;
    // The pull-in check: a button that is out and whose centre lies exactly on an edge moves 50
    // points in.
    void moveWhenTouchToChangesStatus();
    // Animates the centre to the point at 600 points per second.
    void starMoveToCenter(platform::Point point);
    // The application delegate's window's root, through what it presents, to a navigation
    // controller's top screen.
    static std::shared_ptr<platform::ViewController> theTopviewControler();

    static void registerClass();

private:
    std::shared_ptr<DMNHelperBtn> self();

    int status_ = Resting;
    int btnAnimations_ = Left;
    int screenFlag_ = 0;
    bool isMoving_ = false;
    std::shared_ptr<platform::TapRecognizer> touchTap_;
    int touchCount_ = 0;
    std::function<void()> loginOutBlock_;
};
