#pragma once
// Starting other programs without a shell: the program is found on PATH (or given as a path) and
// gets the arguments exactly as given, with this process's environment.

#include <spawn.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

class ChildProgram {
public:
    // The child's id, or -1 when it cannot start. `arguments[0]` is the program.
    static pid_t start(const std::vector<std::string>& arguments,
                       posix_spawn_file_actions_t* actions = nullptr);
    // Starts the program and waits for it: its exit status, or nothing when it could not start or
    // did not exit normally.
    static std::optional<int> run(const std::vector<std::string>& arguments);
    // Waits for a started child at most `seconds`: its exit status, or nothing when it did not exit
    // normally or is still running (it is then left to run; a background thread collects it).
    static std::optional<int> waitFor(pid_t child, double seconds);
};

} // namespace platform
