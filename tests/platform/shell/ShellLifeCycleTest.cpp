// The shell window's focus and iconified state drive the application's life cycle, as a window
// manager would change them (Xvfb runs none: the test focuses, unmaps and maps the window itself).

#include "platform/app/AppLauncher.h"
#include "platform/app/shell/DesktopShell.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/TempAppEnvironment.h"

#include "XWindowControl.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace platform;
using testkit::RunningProgram;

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
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (scripts/with-xvfb)";
        alarm(120);
        lockDisplay();
        env = std::make_unique<testkit::TempAppEnvironment>();
        Scheduler::main().attachToGLibMainLoop();
        AppLauncher::registerDelegateClass("Delegate", [] { return std::make_shared<Delegate>(); });
        ASSERT_TRUE(AppLauncher::launch("Delegate"));
        shell = std::make_unique<DesktopShell>();
        ASSERT_TRUE(shell->start());
        ASSERT_TRUE(RunningProgram::runUntil([&] { return gtk_widget_get_mapped(shell->window()); }));
        other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(other), 100, 100);
        gtk_widget_show(other);
        ASSERT_TRUE(RunningProgram::runUntil([&] { return gtk_widget_get_mapped(other); }));
        focusAndWait(shell->window());
        events.clear();
    }
    void TearDown() override {
        if (other)
            gtk_widget_destroy(other);
        shell.reset();
        env.reset();
        ProcessScope::reset();
        if (displayLock_ >= 0)
            close(displayLock_);
        alarm(0);
    }

    void lockDisplay() {
        const char* display = std::getenv("DISPLAY");
        std::string name = display ? display : "";
        for (char& c : name)
            if (c == '/' || c == ':' || c == '.')
                c = '_';
        const auto path = std::filesystem::temp_directory_path() / ("gh-shell-display" + name + ".lock");
        displayLock_ = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_GE(displayLock_, 0) << path;
        ASSERT_EQ(flock(displayLock_, LOCK_EX), 0);
    }

    static bool isActive(GtkWidget* window) { return gtk_window_is_active(GTK_WINDOW(window)); }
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
    int displayLock_ = -1;
};

TEST_F(ShellLifeCycleTest, FocusAndIconifyGiveTheLifeCycleEventsInTheMobileOrder) {
    ASSERT_EQ(Application::shared()->state(), Application::State::Active);

    focusAndWait(other);
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(events, std::vector<std::string>{"resign"});

    events.clear();
    focusAndWait(shell->window());
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(events, std::vector<std::string>{"active"});

    events.clear();
    shelltest::iconify(shell->window());
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(events, (std::vector<std::string>{"resign", "background"}));
    EXPECT_EQ(Application::shared()->state(), Application::State::Background);

    events.clear();
    shelltest::restore(shell->window());
    ASSERT_TRUE(heard(1));
    focusAndWait(shell->window());
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(events, (std::vector<std::string>{"foreground", "active"}));
    EXPECT_EQ(Application::shared()->state(), Application::State::Active);
}

} // namespace
