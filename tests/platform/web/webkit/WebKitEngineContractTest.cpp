// The engine contract on the WebKitGTK engine, with real pages served from a bundle folder through
// the bundle scheme. Needs a display (scripts/with-xvfb); without one every test is skipped.
// Each test runs under a hard time-out of its own.

#include "tests/platform/web/EngineContract.h"

#include "platform/testkit/RunningProgram.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"

#include <arpa/inet.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr unsigned hardTimeoutSeconds = 90;
constexpr auto waitLimit = std::chrono::seconds(20);

// Kept for the whole run (never destroyed), so the exit handler that removes it can still read it.
const std::string& testFolder() {
    static const std::string* folder = new std::string([] {
        std::string pattern = (fs::temp_directory_path() / "web-contract-XXXXXX").string();
        std::string made = mkdtemp(pattern.data()) ? pattern : std::string();
        fs::create_directories(made + "/pages");
        std::ofstream(made + "/pages/index.html")
            << "<!DOCTYPE html><html><head><title>Index page</title></head>"
               "<body><a id=\"next\" href=\"second.html\">next</a></body></html>";
        std::ofstream(made + "/pages/second.html")
            << "<!DOCTYPE html><html><head><title>Second page</title></head><body>second</body></html>";
        // Counts the wheel events it sees and the frames drawn since the last one.
        std::ofstream(made + "/pages/long.html")
            << "<!DOCTYPE html><html><head><title>Long page</title><script>"
               "window.wheels = 0; window.framesSinceWheel = 0;"
               "addEventListener('wheel', () => { ++window.wheels; window.framesSinceWheel = 0; },"
               " {passive: true});"
               "(function tick() { ++window.framesSinceWheel; requestAnimationFrame(tick); })();"
               "</script></head><body style=\"margin:0\"><div style=\"height:5000px\">long</div>"
               "</body></html>";
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(testFolder(), ec);
        });
        return made;
    }());
    return *folder;
}

class WebKitHarness {
public:
    void setUp() {
        if (!std::getenv("DISPLAY"))
            return;
        alarm(hardTimeoutSeconds); // a hung engine ends the program instead of the whole run
        WebKitRuntime::setDataFolder(testFolder() + "/data");
        WebKitRuntime::serveFolder("test", testFolder() + "/pages");
        webkit_ = WebKitEngine::create();
        engine_ = webkit_;
    }
    void tearDown() {
        engine_.reset();
        webkit_.reset();
        waitUntil([] { return false; }, std::chrono::milliseconds(50)); // let WebKit settle
        alarm(0);
    }
    std::shared_ptr<WebEngine> engine() { return engine_; }
    std::string url(std::string_view page) {
        return WebKitRuntime::bundleUrl("test", std::string(page) + ".html");
    }

    std::string closedPortUrl() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd); // nothing listens there any more
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }

    static bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = waitLimit) {
        return testkit::RunningProgram::runUntil(done, limit);
    }

    void pagePosts(const std::string& name, const std::string& expression, Value) {
        run("window.webkit.messageHandlers." + name + ".postMessage(" + expression + "); true");
    }
    void pageClicksLink() { run("document.getElementById('next').click(); true"); }
    std::string pageRunsConfirm(const std::string& message) {
        return textOf("String(confirm('" + message + "'))");
    }
    std::string pageRunsPrompt(const std::string& prompt, const std::string& preset) {
        return textOf("String(prompt('" + prompt + "', '" + preset + "'))");
    }
    bool pageRunsAlert(const std::string& message) {
        return textOf("alert('" + message + "'); 'after'") == "after";
    }

    // A wheel event as the pointer would send it (three notches down) goes to the page's widget,
    // once the page has drawn a few frames at its top (a change of its scrolling takes effect
    // with the next frame). The page has moved when its scroll position leaves the top; once it
    // has seen the wheel and drawn a few frames since, a page still at the top did not scroll.
    bool userScrollsPage() {
        textOf("scrollTo(0, 0); window.wheels = 0; window.framesSinceWheel = 0; 'ready'");
        waitUntil([&] { return textOf("String(framesSinceWheel > 3)") == "true"; });
        GtkWidget* widget = webkit_->widget();
        GdkWindow* window = gtk_widget_get_window(widget);
        if (!window)
            return false;
        GdkEvent* event = gdk_event_new(GDK_SCROLL);
        event->scroll.window = GDK_WINDOW(g_object_ref(window));
        event->scroll.send_event = TRUE;
        event->scroll.time = GDK_CURRENT_TIME;
        event->scroll.x = 100;
        event->scroll.y = 100;
        event->scroll.direction = GDK_SCROLL_SMOOTH;
        event->scroll.delta_y = 3;
        gdk_event_set_device(
            event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
        gtk_main_do_event(event);
        gdk_event_free(event);
        bool moved = false;
        waitUntil([&] {
            moved = textOf("String(scrollY > 0)") == "true";
            return moved || textOf("String(wheels > 0 && framesSinceWheel > 10)") == "true";
        });
        return moved;
    }

private:
    void run(const std::string& script) {
        engine_->evaluate(script, [](const Value&, const std::optional<Error>&) {});
    }
    std::string textOf(const std::string& script) {
        bool done = false;
        std::string text = "unanswered";
        engine_->evaluate(script, [&](const Value& v, const std::optional<Error>& error) {
            done = true;
            text = error ? "error: " + error->description() : textForm(v);
        });
        waitUntil([&] { return done; });
        return text;
    }

    std::shared_ptr<WebKitEngine> webkit_;
    std::shared_ptr<WebEngine> engine_;
};

} // namespace

namespace webcontract {
INSTANTIATE_TYPED_TEST_SUITE_P(WebKit, EngineContract, ::testing::Types<WebKitHarness>);
}

namespace {

// The page's viewport is the size the owning view gives, smaller or larger than the first one,
// before and after a page is shown.
TEST(WebKitEngineSize, ThePageViewportIsTheSizeGiven) {
    WebKitHarness harness;
    harness.setUp();
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    const auto engine = harness.engine();
    ASSERT_TRUE(engine);
    bool finished = false;
    WebEngineEvents events;
    events.didFinish = [&] { finished = true; };
    engine->setEvents(events);
    engine->setSize(375, 603); // below a 64-point bar, before the first load
    engine->load(WebRequest(harness.url("index")));
    ASSERT_TRUE(harness.waitUntil([&] { return finished; }));
    const auto viewport = [&] { return engine->evaluateText("innerWidth + 'x' + innerHeight"); };
    EXPECT_TRUE(harness.waitUntil([&] { return viewport() == "375x603"; })) << viewport();
    for (const char* size : {"320x480", "800x900"}) {
        const int width = std::atoi(size);
        const int height = std::atoi(std::strchr(size, 'x') + 1);
        engine->setSize(width, height);
        EXPECT_TRUE(harness.waitUntil([&] { return viewport() == size; })) << size << ": " << viewport();
    }
    harness.tearDown();
}

} // namespace
