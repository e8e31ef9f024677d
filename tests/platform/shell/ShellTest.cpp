// The desktop shell on a real display (scripts/with-xvfb): pointer and keys are sent through the
// X server's test extension, so they travel the way a person's would. Without a display every
// test is skipped. Each test runs under a hard time-out of its own.

#include "platform/app/shell/DesktopShell.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/gfx/Image.h"
#include "platform/testkit/DisplayLock.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/web/PageView.h"
#include "platform/web/WebRequest.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"

#include "XTestInput.h"

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace platform;

// Well above the 20 seconds that one waitUntil() may take by default, so a single failed wait is
// reported before the alarm's signal ends the whole process.
constexpr unsigned kHardTimeoutSeconds = 120;

// Counts the taps that reach it. Where several buttons share one instance, a tap that lands on the
// wrong one shows up in the same count.
class Tapped : public Object {
public:
    void tapped(Control*) { ++taps; }
    int taps = 0;
};

// Holds the display lock, one white game window and the shell that shows it. A test adds its views
// to game, calls openShell() and then sends real input. Only openShell() creates the shell, so
// click() must come after it.
class ShellTest : public ::testing::Test {
protected:
    // After a skip or a failed ASSERT here gtest leaves out the test body but still runs
    // TearDown(), which therefore has to cope with members that are still null.
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (scripts/with-xvfb)";
        // Armed before the lock is taken, so the time spent on getting the display counts against
        // the limit too.
        alarm(kHardTimeoutSeconds);
        // Clicks go to whatever window lies at a point of the display, so the shell tests of all
        // the test processes that share one display take turns.
        display_ = std::make_unique<testkit::DisplayLock>();
        ASSERT_TRUE(display_->held()) << "cannot lock the display";
        ProcessScope::reset();
        Scheduler::main().attachToGLibMainLoop();
        // The window takes the bounds the screen has now, before openShell() hands any options to
        // the shell.
        game = std::make_shared<Window>(Screen::main().bounds());
        game->setBackgroundColor(Color::white());
        game->makeKeyAndVisible();
    }
    void TearDown() override {
        // The shell goes before the window it shows, and the display lock goes last but for the
        // alarm, so no other test process gets its turn while this shell's window may still be up.
        shell.reset();
        game.reset();
        waitUntil([] { return false; }, std::chrono::milliseconds(50)); // let GTK settle
        ProcessScope::reset();
        display_.reset();
        alarm(0);
    }

    // Returns whether done() came to hold within the limit. A predicate that is never true makes
    // it a plain pause in which events are still handled; the tests use that before checking that
    // something did not happen.
    static bool waitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return testkit::RunningProgram::runUntil(done, limit);
    }

    // A failed ASSERT in here returns from this helper only, not from the test that called it.
    void openShell(ShellOptions options = {}) {
        shell = std::make_unique<DesktopShell>(options);
        ASSERT_TRUE(shell->start());
        ASSERT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(shell->window()); }));
        // Mapped does not yet mean drawn and in place, so the window gets a moment more before any
        // input is sent.
        waitUntil([] { return false; }, std::chrono::milliseconds(200));
    }

    // Returns once the events are sent, not once the shell has handled them, so a test has to wait
    // for the effect.
    void click(Point p) { shelltest::click(shell->window(), p.x, p.y); }

    std::shared_ptr<Window> game;
    std::unique_ptr<DesktopShell> shell;
    std::unique_ptr<testkit::DisplayLock> display_;
};

TEST_F(ShellTest, PointerClickOnADrawnButtonReachesItsAction) {
    auto target = std::make_shared<Tapped>();
    auto button = std::make_shared<Button>(Rect{100, 200, 150, 44});
    button->setTitle("登录");
    button->setBackgroundColor(Color::orange());
    button->addTarget(makeAction(target, "tapped:", &Tapped::tapped), ControlEventTouchUpInside);
    game->addSubview(button);
    // A cover in an alert-level window over the lower half takes the clicks that land on it.
    auto cover = std::make_shared<Window>(Rect{0, 400, 375, 267});
    cover->setWindowLevel(Window::kLevelAlert);
    cover->setBackgroundColor(Color::white(0, 0.3));
    cover->setHidden(false);
    auto covered = std::make_shared<Button>(Rect{100, 450, 150, 44});
    covered->addTarget(makeAction(target, "tapped:", &Tapped::tapped), ControlEventTouchUpInside);
    // The covered button is in the normal game window, so the alert-level cover lies above it
    // although the button is added later.
    game->addSubview(covered);
    openShell();

    // The middle of the button: 100 + 150 / 2 = 175 and 200 + 44 / 2 = 222.
    click({175, 222});
    EXPECT_TRUE(waitUntil([&] { return target->taps == 1; }));
    click({20, 222});  // beside the button
    // The middle of the covered button (450 + 44 / 2 = 472), which is inside the cover's 400 to
    // 667.
    click({175, 472}); // under the cover
    // The expected outcome is no change, so there is no condition to wait for; stray taps get a
    // fixed time to arrive.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(target->taps, 1);
}

class ReturnWatcher : public TextFieldDelegate {
public:
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return true;
    }
    // Asked before the text changes. Every other replacement is let through, an empty one
    // included.
    bool textFieldShouldChangeCharacters(TextField&, TextRange, const std::string& replacement) override {
        return replacement != "#"; // the field refuses this one character
    }
    int returns = 0;
};

TEST_F(ShellTest, TypedKeysReachTheTextFieldThatWasClicked) {
    auto field = std::make_shared<TextField>(Rect{20, 100, 300, 40});
    field->setPlaceholder("请输入账号");
    auto watcher = std::make_shared<ReturnWatcher>();
    field->setDelegate(watcher);
    game->addSubview(field);
    openShell();

    click({100, 120});
    // Keys sent before the field has the focus would not end up in it, so typing waits for the
    // click to take effect.
    ASSERT_TRUE(waitUntil([&] { return field->isFirstResponder(); }));
    using shelltest::key;
    // The text grows as "a", "aB", still "aB" after the refused "#", "aB7", "aB" after BackSpace
    // and "aBc".
    key("a");
    key("b", true);
    key("numbersign", true);
    key("7");
    key("BackSpace");
    key("c");
    key("Return");
    // Return was sent last, so once it is counted the keys before it have been handled and the
    // text is final.
    EXPECT_TRUE(waitUntil([&] { return watcher->returns == 1; }));
    EXPECT_EQ(field->text(), "aBc");
}

TEST_F(ShellTest, WebViewInADrawnWindowGetsTheClickThatLandsOnIt) {
    const std::string folder = ::testing::TempDir() + "shell-web";
    std::filesystem::create_directories(folder);
    WebKitRuntime::setDataFolder(folder);
    WebKitEngine::install();
    auto panel = std::make_shared<View>(Rect{20, 200, 335, 300});
    panel->setBackgroundColor(Color::blue());
    game->addSubview(panel);
    auto page = std::make_shared<PageView>(Rect{10, 10, 300, 200});
    panel->addSubview(page);
    // A drawn button above the page's lower part takes the clicks there.
    auto target = std::make_shared<Tapped>();
    auto above = std::make_shared<Button>(Rect{10, 160, 300, 50});
    above->setBackgroundColor(Color::red());
    above->addTarget(makeAction(target, "tapped:", &Tapped::tapped), ControlEventTouchUpInside);
    panel->addSubview(above);
    // The page keeps two records of a press: its title holds the last position in page
    // coordinates, window.clicked the number of presses.
    page->loadRequest(WebRequest("data:text/html,<html><body style='margin:0;height:100vh' "
                                 "onmousedown=\"window.clicked=(window.clicked||0)+1;document.title='at "
                                 "'+event.clientX+','+event.clientY\">"
                                 "page</body></html>"));
    ASSERT_TRUE(waitUntil(
        [&] { return !page->isLoading() && page->evaluateScript("document.readyState") == "complete"; }));
    openShell();
    // Until the shell has placed the page's widget in its window, a click there could not reach
    // the page.
    ASSERT_TRUE(waitUntil([&] { return shell->placedWebViews() == 1; }));

    // The page's (50, 40) lies at (20 + 10 + 50, 200 + 10 + 40) on the screen.
    click({80, 250});
    EXPECT_TRUE(waitUntil([&] { return page->evaluateScript("document.title") == "at 50,40"; }));
    // In the panel this is (60, 185), inside the button's 160 to 210, which overlaps the last 50
    // points of the page's 10 to 210.
    click({80, 385});
    EXPECT_TRUE(waitUntil([&] { return target->taps == 1; }));
    // Still one: the click on the button above did not reach the page as well.
    EXPECT_EQ(page->evaluateScript("String(window.clicked)"), "1");

    // Hidden with its ancestor, it takes no clicks; the window behind does not either.
    panel->setHidden(true);
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    click({80, 250});
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(page->evaluateScript("String(window.clicked)"), "1");

    // Released, the page's widget goes with its engine and the shell lets go of it.
    page->removeFromSuperview();
    page.reset();
    shell->refresh();
    EXPECT_EQ(shell->placedWebViews(), 0u);
}

TEST_F(ShellTest, WindowTakesTheConfiguredScreenSizeAndOrientation) {
    ShellOptions options;
    options.portraitSize = {414, 896};
    options.landscape = true;
    openShell(options);
    // The size is given for portrait; landscape swaps the sides, so 414 x 896 becomes 896 x 414
    // for the screen and the GTK window alike.
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 896, 414}));
    EXPECT_EQ(gtk_widget_get_allocated_width(shell->window()), 896);
    EXPECT_EQ(gtk_widget_get_allocated_height(shell->window()), 414);
}

TEST_F(ShellTest, SnapshotsOnDemandPictureTheScreen) {
    const std::string folder = ::testing::TempDir() + "shell-shots";
    // A picture left by an earlier run would make the exists() checks below pass at once.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ShellOptions options;
    options.snapshotFolder = folder;
    openShell(options);

    click({5, 5}); // keys go to the window under the pointer
    shelltest::key("F12");
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(folder + "/screen-1.png"); }));
    // The default action of SIGUSR1 ends the process, so it may be sent only while the shell
    // handles it. The picture's number goes on from the one F12 made.
    kill(getpid(), SIGUSR1);
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(folder + "/screen-2.png"); }));
    // The default 375 x 667 screen is drawn at two pixels to the point: 750 x 1334.
    EXPECT_EQ(Image::pngPixelSize(folder + "/screen-1.png"), (Size{750, 1334}));
}

TEST_F(ShellTest, TheWheelScrollsTheScrollViewUnderThePointer) {
    auto column = std::make_shared<ScrollView>(Rect{20, 100, 300, 400});
    // 1000 points of content in a view 400 high leave 600 to scroll, so three wheel steps have to
    // fit into that for the exact comparison below.
    column->setContentSize({300, 1000});
    column->setBackgroundColor(Color::white(0.95, 1));
    game->addSubview(column);
    openShell();

    shelltest::wheel(shell->window(), 170, 300, 3);
    EXPECT_TRUE(waitUntil([&] { return column->contentOffset().y == 3 * DesktopShell::kWheelStep; }))
        << column->contentOffset().y;
    // One notch back from three leaves two.
    shelltest::wheel(shell->window(), 170, 300, -1);
    EXPECT_TRUE(waitUntil([&] { return column->contentOffset().y == 2 * DesktopShell::kWheelStep; }))
        << column->contentOffset().y;
    // The column ends at y = 100 + 400 = 500, so 600 is below it.
    shelltest::wheel(shell->window(), 170, 600, 2); // beside it: nothing scrolls
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(column->contentOffset().y, 2 * DesktopShell::kWheelStep);
}

TEST_F(ShellTest, AWheelOverAWebViewScrollsThePageUnlessItsScrollingIsOff) {
    const std::string folder = ::testing::TempDir() + "shell-web-wheel";
    std::filesystem::create_directories(folder);
    WebKitRuntime::setDataFolder(folder);
    WebKitEngine::install();
    auto page = std::make_shared<PageView>(Rect{20, 100, 335, 400});
    game->addSubview(page);
    // The page counts the wheel events it hears, whether or not it scrolls, and its 5000 pixel
    // block gives it room to scroll.
    page->loadRequest(
        WebRequest("data:text/html,<html><body style='margin:0'>"
                   "<script>window.wheels=0;addEventListener('wheel',()=>++window.wheels)</script>"
                   "<div style='height:5000px'>long</div></body></html>"));
    ASSERT_TRUE(waitUntil(
        [&] { return !page->isLoading() && page->evaluateScript("document.readyState") == "complete"; }));
    openShell();
    ASSERT_TRUE(waitUntil([&] { return shell->placedWebViews() == 1; }));

    shelltest::wheel(shell->window(), 180, 300, 3);
    // How far a notch moves the page is up to WebKit, so only the fact of scrolling is checked.
    EXPECT_TRUE(waitUntil([&] { return page->evaluateScript("String(scrollY > 0)") == "true"; }));

    page->scrollView().setScrollEnabled(false);
    // Scrolling is switched off first, then position and count start again from zero. The closing
    // 'ok' gives the script a plain string as its result.
    page->evaluateScript("scrollTo(0, 0); window.wheels = 0; 'ok'");
    waitUntil([] { return false; }, std::chrono::milliseconds(200)); // a frame for the new style
    shelltest::wheel(shell->window(), 180, 300, 3);
    // Three counted events prove that the wheel did reach the page, so the zero offset below
    // cannot come from input that never arrived.
    ASSERT_TRUE(waitUntil([&] { return page->evaluateScript("String(wheels)") == "3"; }));
    // Scrolling may follow its event with a delay, so it gets time to show.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(page->evaluateScript("String(scrollY)"), "0");
}

} // namespace
