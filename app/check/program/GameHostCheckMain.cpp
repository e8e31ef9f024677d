// game_host_check: the game host run headless-ready in this process (real web engine, desktop
// shell) against the stand-in servers its settings name, playing the sample game page through the
// main job: the launch notice, sign-in, a role report, a coin purchase and sign-out. Each step's
// result and the page's conversation go to standard output; the program's log to standard error.
//
//   game_host_check --bundle DIR --data-dir DIR --settings FILE --account NAME --password TEXT
//                   [--snapshots DIR] [--screen=WxH] [--landscape] [--no-notice]
//
// --snapshots: a picture of the screen at each step, "NN-<moment>.png".
// --no-notice: the aggregation server hands out no launch notice; do not wait for one.
// Exit status 0 when every step arrived, 1 when one did not (its reason is printed), 2 for bad
// arguments.

#include "app/GameHostMain.h"
#include "app/ViewController.h"
#include "app/check/InProcessHost.h"
#include "app/check/PageConversation.h"
#include "app/check/SampleGamePlayer.h"
#include "app/check/ShellPicture.h"

#include "platform/app/shell/DesktopShell.h"
#include "platform/app/shell/ShellOptions.h"
#include "platform/foundation/CommandLine.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// "eventComplete  function=eventComplete   params=TEXT" -> "page -> host  TEXT", and the callbacks.
std::string conversationLine(const std::string& line) {
    if (line.rfind(PageConversation::kCallbackPrefix, 0) == 0)
        return "  host -> page  " + line.substr(PageConversation::kCallbackPrefix.size());
    const auto params = line.find("params=");
    return "  page -> host  " + (params == std::string::npos ? line : line.substr(params + 7));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    std::string error;
    const auto options = platform::ShellOptions::parse(arguments, &error);
    if (!options) {
        std::fprintf(stderr, "game_host_check: %s\n", error.c_str());
        return 2;
    }
    platform::CommandLine::set(arguments);
    const auto account = platform::CommandLine::flag("account");
    const auto password = platform::CommandLine::flag("password");
    if (!account || !password) {
        std::fprintf(stderr,
                     "usage: game_host_check --bundle DIR --data-dir DIR --settings FILE --account NAME "
                     "--password TEXT [--snapshots DIR] [--screen=WxH] [--landscape] [--no-notice]\n");
        return 2;
    }
    const std::string snapshots = platform::CommandLine::flag("snapshots").value_or("");
    bool expectNotice = true;
    for (const auto& a : arguments)
        if (a == "--no-notice")
            expectNotice = false;

    PageConversation conversation;
    conversation.setListener([](const std::string& line) { say(conversationLine(line)); });
    GameHostMain::prepare();
    if (!InProcessHost::launch()) {
        say("check: the application did not launch");
        return 1;
    }
    platform::DesktopShell shell(*options);
    if (!shell.start()) {
        say("check: the desktop shell did not start (no display?)");
        return 1;
    }

    int pictures = 0;
    SampleGamePlayer player(conversation, std::chrono::seconds(40));
    player.setSnapshot([&](const std::string& moment) {
        if (snapshots.empty())
            return;
        shell.refresh();
        SampleGamePlayer::pause(0.3); // the refreshed drawing reaches the display
        char number[8];
        std::snprintf(number, sizeof number, "%02d", ++pictures);
        const std::string path = snapshots + "/" + number + "-" + moment + ".png";
        std::string why;
        if (ShellPicture::write(shell.window(), path, &why))
            say("  snapshot " + path);
        else
            say("  snapshot " + moment + " not written: " + why);
    });

    const auto started = std::chrono::steady_clock::now();
    int failures = 0;
    auto step = [&](const std::string& name, bool arrived) {
        if (arrived) {
            say("check: " + name + " ok");
        } else {
            say("check: " + name + " FAILED: " + player.error());
            ++failures;
        }
        return arrived;
    };

    bool going = step("game page loaded", player.waitForGamePage());
    if (going && expectNotice)
        going = step("launch notice shown and closed", player.closeLaunchNotice());
    if (going)
        going = step("sign-in reached loginNotify", player.signIn(*account, *password));
    if (going) {
        const auto* id = player.loginData() ? player.loginData()->find("super_user_id") : nullptr;
        going = step("loginNotify carries a super_user_id",
                     id && id->isText() && !id->asText().empty() && id->asText() != "(null)");
    }
    if (going)
        going = step("role report answered", player.reportRole());
    if (going) {
        const auto status = player.buyWithCoins();
        going = step("coin purchase reached payNotify status 1 (status " + status.value_or("none") + ")",
                     status == "1");
    }
    if (going)
        step("sign-out reached clientlogout and the page loaded again", player.signOut());

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char took[64];
    std::snprintf(took, sizeof took, "%.1f s", seconds);
    say(failures == 0
            ? std::string("check: every step arrived (") + took + ")"
            : std::string("check: ") + std::to_string(failures) + " step(s) did not arrive (" + took + ")");
    InProcessHost::end();
    return failures == 0 ? 0 : 1;
}
