#pragma once
// A window: the root of a view tree, with a level, a root controller and a first responder.
// Windows start hidden. Showing one (setHidden(false), makeKeyAndVisible) puts it in front of the
// windows of its level; only makeKey / makeKeyAndVisible change the key window. While visible the
// application keeps a window alive; a hidden window lives only while something else holds it.

#include "platform/ui/View.h"
#include "platform/ui/WindowRoot.h"

#include <cstdint>

namespace platform {

class Window : public View {
public:
    static constexpr double kLevelNormal = 0;
    static constexpr double kLevelStatusBar = 1000;
    static constexpr double kLevelAlert = 2000;

    Window();
    explicit Window(const Rect& frame);
    ~Window() override;
    std::string_view className() const override { return "Window"; }

    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }

    void setHidden(bool hidden) override;
    bool isVisible() const { return !isHidden(); }
    void makeKeyAndVisible();
    void makeKey();
    bool isKeyWindow() const;

    // The window owns its root. Setting it while visible installs the root's view at once.
    void setRoot(const std::shared_ptr<WindowRoot>& root);
    const std::shared_ptr<WindowRoot>& root() const { return root_; }
    // The safe-area insets the screen reports.
    EdgeInsets safeAreaInsets() const;

    std::shared_ptr<Window> window() const override;
    Window* windowPointer() const override { return const_cast<Window*>(this); }
    std::shared_ptr<Responder> nextResponder() const override;

    // ---- first responder ----
    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
    // Asks the current first responder to resign; false when it refuses.
    bool makeFirstResponder(const std::shared_ptr<Responder>& responder);
    // Drops the first responder when it is this view (no questions asked).
    void forgetFirstResponder(const View& view);

    // Back-to-front order among windows of one level.
    std::uint64_t orderStamp() const { return stamp_; }

private:
    void installRoot();

    double level_ = kLevelNormal;
    std::shared_ptr<WindowRoot> root_;
    std::weak_ptr<View> installedRootView_;
    std::weak_ptr<Responder> firstResponder_;
    std::uint64_t stamp_ = 0;
};

} // namespace platform
