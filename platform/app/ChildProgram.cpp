/*
 * Spawns programs with posix_spawnp and turns their end into an optional exit status. A pid from
 * start belongs to the caller, who must collect it exactly once: run does so by blocking, waitFor
 * by polling.
 */
#include "platform/app/ChildProgram.h"

#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace platform {

pid_t ChildProgram::start(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions) {
    if (arguments.empty())
        return -1;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp needs a null pointer at the end. The other pointers borrow from `arguments`,
    // which outlives the call.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

std::optional<int> ChildProgram::run(const std::vector<std::string>& arguments) {
    const pid_t pid = start(arguments);
    if (pid < 0)
        return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

std::optional<int> ChildProgram::waitFor(pid_t child, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Someone must still wait for the child, or it would stay a zombie after it exits.
    std::thread([child] {
        int ignored = 0;
        waitpid(child, &ignored, 0);
    }).detach();
    return std::nullopt;
}

} // namespace platform
