/*
 * Checks how windows are ordered, kept alive and given their root, and how becoming active is
 * announced. The fixture supplies one key game window, and the tests add their own windows, views
 * or delegates around it. The logging classes report their destruction through one shared pointer,
 * which a test aims at its own vector and must clear before that vector goes.
 */
#include "UiFixture.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using namespace platform;

namespace {

// While this is null the logging destructors record nothing.
std::vector<std::string>* releaseLog = nullptr;

class LoggingView : public View {
public:
    explicit LoggingView(std::string name) : name_(std::move(name)) {}
    ~LoggingView() override {
        if (releaseLog)
            releaseLog->push_back(name_);
    }

private:
    std::string name_;
};

class LoggingWindow : public Window {
public:
    explicit LoggingWindow(const Rect& frame) : Window(frame) {}
    ~LoggingWindow() override {
        if (releaseLog)
            releaseLog->push_back("window");
    }
};

class Root : public WindowRoot {
public:
    // The view is made on the first request and the same one is returned afterwards, so a null
    // view field shows that nobody has asked yet.
    std::shared_ptr<View> rootView() override {
        if (!view)
            view = std::make_shared<View>();
        return view;
    }
    void rootWillAppear() override { events.push_back("will"); }
    void rootDidAppear() override { events.push_back("did"); }
    std::shared_ptr<View> view;
    std::vector<std::string> events;
};

// Overrides nothing, so it serves both as a plain holder of the main window and as a delegate that
// leaves life-cycle calls unanswered.
class MainDelegate : public ApplicationDelegate {};

} // namespace

TEST_F(UiFixture, WindowsListBackToFrontAndOnlyMakeKeyChangesTheKeyWindow) {
    auto delegate = std::make_shared<MainDelegate>();
    delegate->setWindow(game);
    Application::shared()->setDelegate(delegate);

    // The sign-in window: alert level, shown without becoming key.
    auto signIn = std::make_shared<Window>(Screen::main().bounds());
    signIn->setWindowLevel(Window::kLevelAlert);
    signIn->setHidden(false);
    auto popup = std::make_shared<Window>(Rect{50, 50, 100, 100});
    popup->setHidden(false); // normal level: behind the alert-level window

    EXPECT_EQ(ui.keyWindow(), game);
    EXPECT_FALSE(signIn->isKeyWindow());
    EXPECT_EQ(ui.windows(), (std::vector<std::shared_ptr<Window>>{game, popup, signIn}));

    // Hidden windows stay listed while alive; showing again moves a window to the front of its level.
    game->setHidden(true);
    // Hiding and showing turns game, popup, signIn into popup, game, signIn: game passes its equal
    // but stays behind the higher level.
    game->setHidden(false);
    EXPECT_EQ(ui.windows(), (std::vector<std::shared_ptr<Window>>{popup, game, signIn}));
    EXPECT_EQ(Application::shared()->delegate()->window(), game);

    signIn->makeKey();
    EXPECT_EQ(ui.keyWindow(), signIn);
    signIn->setHidden(true);
    // Hiding the key window neither passes key status on nor takes the window off the list.
    EXPECT_EQ(ui.keyWindow(), signIn);
    EXPECT_EQ(ui.windows().back(), signIn);
}

TEST_F(UiFixture, ReleaseIsObservableAndVisibleWindowsAreKeptAlive) {
    std::vector<std::string> released;
    releaseLog = &released;
    {
        // The inner scope drops the local reference, leaving the view tree as the only owner.
        auto label = std::make_shared<LoggingView>("toast");
        game->addSubview(label);
    }
    EXPECT_TRUE(released.empty()); // the window's tree owns it
    game->subviews().back()->removeFromSuperview();
    EXPECT_EQ(released, std::vector<std::string>{"toast"});

    std::weak_ptr<Window> weakWindow;
    {
        auto signIn = std::make_shared<LoggingWindow>(Screen::main().bounds());
        signIn->setHidden(false);
        weakWindow = signIn;
    }
    EXPECT_FALSE(weakWindow.expired()); // visible: the application keeps it
    // The temporary from lock() holds the window until the end of this statement, so it is
    // destroyed after setHidden returns, not during the call.
    weakWindow.lock()->setHidden(true);
    EXPECT_TRUE(weakWindow.expired()); // hidden and held by nobody
    EXPECT_EQ(released.back(), "window");
    EXPECT_EQ(ui.windows().size(), 1u);
    // Cleared while the vector still exists; a logging object destroyed later would otherwise
    // write through a dangling pointer.
    releaseLog = nullptr;
}

TEST_F(UiFixture, ShownWindowInstallsItsRootWithAppearanceAfterTheTurn) {
    auto root = std::make_shared<Root>();
    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setRoot(root);
    EXPECT_TRUE(root->events.empty()); // not shown yet: the view is not loaded
    EXPECT_FALSE(root->view);

    window->makeKeyAndVisible();
    // Showing loads the view and sends "will" at once, but "did" arrives only once settle() has
    // run.
    EXPECT_EQ(root->events, std::vector<std::string>{"will"});
    EXPECT_EQ(root->view->superview(), window);
    EXPECT_EQ(root->view->frame(), Screen::main().bounds());
    ui.settle();
    EXPECT_EQ(root->events, (std::vector<std::string>{"will", "did"}));
}

namespace {

class ActiveDelegate : public ApplicationDelegate {
public:
    void didBecomeActive(Application&) override { log.push_back("delegate"); }
    std::vector<std::string> log;
};

class ActiveObserver : public Object {
public:
    void heard(Object*) { ++count; }
    int count = 0;
};

} // namespace

TEST_F(UiFixture, DidBecomeActiveReachesTheDelegateThenTheNotificationCentre) {
    auto delegate = std::make_shared<ActiveDelegate>();
    Application::shared()->setDelegate(delegate);
    auto observer = std::make_shared<ActiveObserver>();
    NotificationCenter::shared().addObserver(makeAction(observer, "heard:", &ActiveObserver::heard),
                                             Application::kDidBecomeActiveNotification);
    // One delivery drives all three results: the delegate call, the posted notification and the
    // state change.
    Application::shared()->deliver(Application::LifeCycleEvent::DidBecomeActive);
    EXPECT_EQ(delegate->log, std::vector<std::string>{"delegate"});
    EXPECT_EQ(observer->count, 1);
    EXPECT_EQ(Application::shared()->state(), Application::State::Active);
    // A delegate that implements nothing is fine.
    Application::shared()->setDelegate(std::make_shared<MainDelegate>());
    // The observer registered for the other notification only, so its count stays at 1.
    Application::shared()->deliver(Application::LifeCycleEvent::WillResignActive);
    EXPECT_EQ(observer->count, 1);
}
