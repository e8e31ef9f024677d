#pragma once
// Another program started by a test and read line by line: the game host as a running instance, a
// later start that hands over a URL, a stand-in app. The program gets the arguments as given (no
// shell) and this process's environment with the given changes (a value of nothing removes the
// variable). Its standard output is read as lines; its standard error goes to the test's.
//
// The waits run GLib's default main context, so whatever the test process itself listens on
// (an instance socket, the shell) goes on working meanwhile. Each wait has a limit, a guard
// against a hung program, not a measure of speed. The program is ended (SIGTERM, then SIGKILL)
// when the object goes.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testkit {

class RunningProgram {
public:
    using Environment = std::map<std::string, std::optional<std::string>>;
    static constexpr std::chrono::seconds defaultLimit{30};

    explicit RunningProgram(std::vector<std::string> arguments, const Environment& changes = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() const { return started() && !exited_; }

    // Every line written so far (without its line end).
    const std::vector<std::string>& lines() const { return lines_; }
    // The first line that contains `text` (from line `from` on), waiting for it; nothing when the
    // program ends or the limit passes first.
    std::optional<std::string> waitForLine(std::string_view text, std::size_t from = 0,
                                           std::chrono::milliseconds limit = defaultLimit);
    // The exit status, waiting for the end; nothing when it did not exit normally or still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = defaultLimit);
    // Sends a signal (the end is collected by the waits).
    void signal(int number);

    // Runs GLib's default main context until `done` answers true or the limit passes.
    static bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = defaultLimit);

private:
    void readOutput();

    pid_t pid_ = -1;
    int output_ = -1;
    unsigned outputWatch_ = 0;
    unsigned childWatch_ = 0;
    bool exited_ = false;
    int status_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
};

} // namespace platform::testkit
