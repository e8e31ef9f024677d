#pragma once
// What every stand-in server program shares: its flags, its log on standard error, the address
// line it prints once it listens, and waiting for SIGINT or SIGTERM.
//
//   <name> [--port N] [--database FILE] [--settings FILE] [--bundle DIR] [program's own flags]
//
// --settings and --bundle are read by the settings and bundle readers (platform::Settings) from
// the command line; the program only lets them through. Every flag takes a value, given as the
// next argument or as "--flag=value".

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace servers {

class ServerProgram {
public:
    explicit ServerProgram(std::string name) : name_(std::move(name)) {}

    // A flag of the program's own; `take` is given its value and answers false for a bad one.
    void addFlag(const std::string& flag, std::string help, std::function<bool(const std::string&)> take);

    // Reads the arguments (and hands them to platform::CommandLine); false, with the usage on
    // standard error, for an unknown flag, a flag without a value or a bad value.
    bool parse(int argc, char** argv);

    // --port, when given (0 asks for a free port).
    std::optional<int> port() const { return port_; }
    // --database, or "".
    const std::string& databasePath() const { return databasePath_; }

    // A line on standard error: "<name>: <line>".
    void log(std::string_view line) const;
    std::function<void(std::string_view)> logger() const;

    // Blocks SIGINT and SIGTERM in this thread and every thread started after it, so that
    // waitForStop() receives them. Call before starting any server.
    static void blockStopSignals();
    // Prints "<title> on <base URL>" on standard output and flushes: a script reads the address
    // from this line.
    static void announce(const std::string& title, const std::string& baseUrl);
    // Returns when SIGINT or SIGTERM arrives.
    static void waitForStop();

private:
    void usage() const;

    struct Flag {
        std::string help;
        std::function<bool(const std::string&)> take;
    };
    std::string name_;
    std::map<std::string, Flag> flags_;
    std::optional<int> port_;
    std::string databasePath_;
};

} // namespace servers
