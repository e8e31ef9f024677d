// The shell window's focus and iconified state drive the application's life cycle, as a window
// manager would change them (Xvfb runs none: the test focuses, unmaps and maps the window itself).

#include "platform/app/AppLauncher.h"
#include "platform/app/shell/DesktopShell.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/testkit/DisplayLock.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/TempAppEnvironment.h"

#include "XWindowControl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

using namespace platform;
using testkit::RunningProgram;

// Global because the launcher creates the delegate through a factory and the tests hold no pointer
// to it.
std::vector<std::string> events;

struct Delegate : ApplicationDelegate {
    void willResignActive(Application&) override { events.emplace_back("resign"); }
    void didEnterBackground(Application&) override { events.emplace_back("background"); }
    void willEnterForeground(Application&) override { events.emplace_back("foreground"); }
    void didBecomeActive(Application&) override { events.emplace_back("active"); }
};

class ShellLifeCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp at once, but TearDown still runs, so it has to cope with
        // members that were never set.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (scripts/with-xvfb)";
        // If the main loop hangs, the signal ends the process after 120 seconds. TearDown cancels
        // it with alarm(0).
        alarm(120);
        display = std::make_unique<testkit::DisplayLock>();
        env = std::make_unique<testkit::TempAppEnvironment>();
        // Lets scheduled work run from the same main loop that delivers GTK's events.
        Scheduler::main().attachToGLibMainLoop();
        // The launch looks the delegate up by this name, so it must be registered first.
        AppLauncher::registerDelegateClass("Delegate", [] { return std::make_shared<Delegate>(); });
        ASSERT_TRUE(AppLauncher::launch("Delegate"));
        // A display under load may refuse a connection now and then: a few tries.
        bool gtk = false;
        for (int attempt = 0; attempt < 3 && !gtk; ++attempt)
            gtk = gtk_init_check(nullptr, nullptr);
        ASSERT_TRUE(gtk) << "cannot connect to the display";
        shell = std::make_unique<DesktopShell>();
        ASSERT_TRUE(shell->start());
        ASSERT_TRUE(RunningProgram::runUntil([&] { return gtk_widget_get_mapped(shell->window()); }));
        shelltest::movePointerAway();
        // A second window that can take the focus away from the shell, placed at x 500.
        other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(other), 100, 100);
        gtk_window_move(GTK_WINDOW(other), 500, 0);
        gtk_widget_show(other);
        ASSERT_TRUE(RunningProgram::runUntil([&] { return gtk_widget_get_mapped(other); }));
        focusAndWait(shell->window());
        // Drops the events of launching and first focusing, so that the list starts from the
        // active state inMobileOrder assumes.
        events.clear();
    }
    // Windows go first, while the environment and process-wide objects still exist; the display
    // lock is released after them.
    void TearDown() override {
        if (other)
            gtk_widget_destroy(other);
        shell.reset();
        env.reset();
        ProcessScope::reset();
        display.reset();
        alarm(0);
    }

    static bool isActive(GtkWidget* window) { return gtk_window_is_active(GTK_WINDOW(window)); }
    // GTK learns of the focus change through later events, so the request alone is not enough. A
    // timeout is recorded as a failure but does not stop the caller.
    static void focusAndWait(GtkWidget* window) {
        shelltest::focus(window);
        EXPECT_TRUE(RunningProgram::runUntil([&] { return isActive(window); }))
            << "the window takes the focus";
    }
    static bool heard(std::size_t count) {
        return RunningProgram::runUntil([count] { return events.size() >= count; }, std::chrono::seconds(10));
    }

    std::unique_ptr<testkit::TempAppEnvironment> env;
    std::unique_ptr<DesktopShell> shell;
    GtkWidget* other = nullptr;
    std::unique_ptr<testkit::DisplayLock> display;
};

// Every event is one the mobile life cycle allows from the state before it, starting active.
::testing::AssertionResult inMobileOrder(const std::vector<std::string>& list) {
    // Each event maps to the state it needs and the state it leads to. The list resign,
    // background, foreground, active runs inactive, background, inactive, active and passes;
    // background alone fails, because the state is still active.
    const std::map<std::string, std::pair<std::string, std::string>> moves{
        {"resign", {"active", "inactive"}},
        {"background", {"inactive", "background"}},
        {"foreground", {"background", "inactive"}},
        {"active", {"inactive", "active"}}};
    std::string state = "active";
    for (const auto& event : list) {
        // An event name missing from the table makes at() throw instead of passing unnoticed.
        const auto& [from, to] = moves.at(event);
        if (state != from)
            return ::testing::AssertionFailure()
                   << event << " while " << state << " in " << ::testing::PrintToString(list);
        state = to;
    }
    return ::testing::AssertionSuccess();
}

bool reaches(Application::State state) {
    return RunningProgram::runUntil([state] { return Application::shared()->state() == state; },
                                    std::chrono::seconds(10));
}

// A count larger than the list is cut to its size, so the start never falls before begin(): asking
// for 2 of 1 gives that one, and an empty list gives an empty result.
std::vector<std::string> lastOf(const std::vector<std::string>& list, std::size_t n) {
    return {list.end() - static_cast<std::ptrdiff_t>(std::min(n, list.size())), list.end()};
}

TEST_F(ShellLifeCycleTest, FocusAndIconifyGiveTheLifeCycleEventsInTheMobileOrder) {
    using State = Application::State;
    ASSERT_EQ(Application::shared()->state(), State::Active);

    // Losing the focus to another window may only make the application inactive; the background
    // needs the window to be iconified.
    focusAndWait(other);
    ASSERT_TRUE(reaches(State::Inactive));
    // Compares only the tail of the list; the order of the whole list is checked at the end.
    EXPECT_EQ(lastOf(events, 1), std::vector<std::string>{"resign"});

    focusAndWait(shell->window());
    ASSERT_TRUE(reaches(State::Active));
    EXPECT_EQ(lastOf(events, 1), std::vector<std::string>{"active"});

    // The exact count matters here: a second resign, from the focus loss that comes with
    // unmapping, would make it before + 3.
    const auto before = events.size();
    shelltest::iconify(shell->window());
    ASSERT_TRUE(reaches(State::Background));
    EXPECT_EQ(lastOf(events, 2), (std::vector<std::string>{"resign", "background"}));
    EXPECT_EQ(events.size(), before + 2) << "iconifying the focused window resigns once, then backgrounds";

    shelltest::restore(shell->window());
    // Waits only for the background to be left, since the state may already be inactive or active
    // by the time it is read.
    ASSERT_TRUE(RunningProgram::runUntil([] { return Application::shared()->state() != State::Background; }));
    // Guards the index below, which would otherwise read past the end of the list.
    ASSERT_GT(events.size(), before + 2);
    EXPECT_EQ(events[before + 2], "foreground") << "restoring enters the foreground first";
    focusAndWait(shell->window());
    ASSERT_TRUE(reaches(State::Active));
    EXPECT_EQ(lastOf(events, 2), (std::vector<std::string>{"foreground", "active"}));
    EXPECT_TRUE(inMobileOrder(events));
}

} // namespace
