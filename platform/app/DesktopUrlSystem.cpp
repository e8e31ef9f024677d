/*
 * Opens URLs and looks up scheme handlers by running the xdg tools as child processes. Opening
 * returns at once and leaves the child to a detached thread, while the handler query reads the
 * child's output through a pipe and waits for it.
 */
#include "platform/app/DesktopUrlSystem.h"

#include "platform/app/ChildProgram.h"

#include "platform/foundation/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <thread>
#include <vector>

namespace platform {

namespace {
pid_t spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions) {
    return ChildProgram::start(arguments, actions);
}
} // namespace

bool DesktopUrlSystem::isValidScheme(const std::string& scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (unsigned char c : scheme) {
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool DesktopUrlSystem::open(const std::string& url) {
    if (url.empty() || url[0] == '-') {
        log::write("application: refusing to open a URL that reads as an option");
        return false;
    }
    pid_t pid = spawn({"xdg-open", url}, nullptr);
    if (pid < 0) {
        log::write("application: xdg-open could not be started");
        return false;
    }
    // Collects the exit status, which is not used, so that the finished child does not remain a
    // zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool DesktopUrlSystem::hasHandler(const std::string& scheme) {
    if (!isValidScheme(scheme))
        return false;
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipe becomes standard output; both original descriptors are then surplus
    // and are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = spawn({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's writing end must be closed before reading, or read would never see the end of
    // the output.
    close(out[1]);
    std::string answer;
    if (pid >= 0) {
        std::array<char, 256> buffer{};
        ssize_t n = 0;
        while ((n = read(out[0], buffer.data(), buffer.size())) > 0 && answer.size() < 4096)
            answer.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (pid < 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status alone does not decide: an answer that is empty or only white space means no
    // handler.
    bool named = false;
    for (unsigned char c : answer)
        named = named || !std::isspace(c);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && named;
}

} // namespace platform
