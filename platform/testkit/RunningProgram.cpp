/*
 * Starts a child with its standard output on a pipe and follows it through two sources on GLib's
 * default main context: one reads output, the other records the exit. Both callbacks run only
 * while that context is iterated, which the waits do through runUntil(). Text gathers in partial_
 * until a line end moves it to lines_, and exited_ and status_ are set once the child has been
 * collected.
 */
#include "platform/testkit/RunningProgram.h"

#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testkit {

namespace {

// Splits at the first '=', so "A=b=c" becomes the name "A" with the value "b=c". The map leaves
// one entry per name after the changes are applied.
std::vector<std::string> environmentWith(const RunningProgram::Environment& changes) {
    std::map<std::string, std::string> variables;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            variables[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> list;
    list.reserve(variables.size());
    for (const auto& [name, value] : variables) {
        std::string entry = name;
        entry += '=';
        entry += value;
        list.push_back(std::move(entry));
    }
    return list;
}

// Makes the null-terminated array that exec-style calls expect. The pointers borrow from `texts`,
// which must outlive the array and stay unmodified while it is in use.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    list.reserve(texts.size() + 1);
    for (auto& t : texts)
        list.push_back(t.data());
    list.push_back(nullptr);
    return list;
}

} // namespace

RunningProgram::RunningProgram(std::vector<std::string> arguments, const Environment& changes) {
    auto environment = environmentWith(changes);
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    GPid pid = 0;
    gint out = -1;
    GError* error = nullptr;
    // The child watch below needs G_SPAWN_DO_NOT_REAP_CHILD, as GLib would otherwise collect the
    // exit status itself.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH);
    if (!g_spawn_async_with_pipes(nullptr, argv.data(), envp.data(), flags, nullptr, nullptr, &pid, nullptr,
                                  &out, nullptr, &error)) {
        g_printerr("RunningProgram: cannot start %s: %s\n", argv[0], error ? error->message : "?");
        g_clear_error(&error);
        // Leaves pid_ at -1, so started() answers false and waitForExit() returns at once.
        return;
    }
    pid_ = pid;
    output_ = out;
    // readOutput() reads until nothing is left; on a blocking pipe that last read would stall the
    // main context.
    fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
    outputWatch_ = g_unix_fd_add(
        output_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](gint, GIOCondition, gpointer self) -> gboolean {
            static_cast<RunningProgram*>(self)->readOutput();
            // Also right when readOutput() has just removed this source: GLib does not revive a
            // destroyed source.
            return G_SOURCE_CONTINUE;
        },
        this);
    childWatch_ = g_child_watch_add(
        pid,
        [](GPid child, gint status, gpointer self) {
            auto* me = static_cast<RunningProgram*>(self);
            // Drains the pipe before exited_ turns true, so a wait that ends with the exit still
            // sees the last complete lines.
            me->readOutput();
            me->exited_ = true;
            me->status_ = status;
            // GLib drops a child watch after its one call; the zero keeps the destructor from
            // removing it again.
            me->childWatch_ = 0;
            g_spawn_close_pid(child);
        },
        this);
}

RunningProgram::~RunningProgram() {
    // Asks first, then forces: up to five seconds for SIGTERM and, if the program still runs, up
    // to five more for SIGKILL.
    if (running()) {
        signal(SIGTERM);
        waitForExit(std::chrono::seconds(5));
    }
    if (running()) {
        signal(SIGKILL);
        waitForExit(std::chrono::seconds(5));
    }
    // Both sources carry a pointer to this object, so they must be gone before it is.
    if (childWatch_ != 0)
        g_source_remove(childWatch_);
    if (outputWatch_ != 0)
        g_source_remove(outputWatch_);
    if (output_ >= 0)
        close(output_);
}

void RunningProgram::readOutput() {
    if (output_ < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) {
            // Zero means end of file, where the descriptor would stay ready and keep waking the
            // loop. A negative result, such as an empty non-blocking pipe, leaves the watch in
            // place.
            if (n == 0 && outputWatch_ != 0) {
                g_source_remove(outputWatch_); // the program closed its output
                outputWatch_ = 0;
            }
            break;
        }
        partial_.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t end = 0;
    // With "ab\ncd" in partial_, "ab" becomes a line and "cd" waits for the rest of its line.
    while ((end = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
}

bool RunningProgram::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    bool late = false;
    // The timer also wakes the blocking iteration below, so the limit holds even when nothing else
    // happens.
    const guint timer = g_timeout_add(
        static_cast<guint>(limit.count()),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &late);
    while (!done() && !late)
        g_main_context_iteration(nullptr, TRUE);
    // The timer points at `late` on this stack frame and must not outlive the call. Once fired, it
    // has already removed itself.
    if (!late)
        g_source_remove(timer);
    return done();
}

std::optional<std::string> RunningProgram::waitForLine(std::string_view text, std::size_t from,
                                                       std::chrono::milliseconds limit) {
    std::optional<std::string> found;
    auto look = [&] {
        for (std::size_t i = from; i < lines_.size() && !found; ++i)
            if (lines_[i].find(text) != std::string::npos)
                found = lines_[i];
        // The exit ends the wait too, since no match can be expected from a finished program.
        return found.has_value() || exited_;
    };
    runUntil(look, limit);
    look();
    return found;
}

std::optional<int> RunningProgram::waitForExit(std::chrono::milliseconds limit) {
    if (!started())
        return std::nullopt;
    runUntil([this] { return exited_; }, limit);
    // A program ended by a signal has no exit status, so it gives nothing rather than a number.
    if (!exited_ || !WIFEXITED(status_))
        return std::nullopt;
    return WEXITSTATUS(status_);
}

void RunningProgram::signal(int number) {
    // The guard matters: kill() with a pid of -1 signals every process it may reach, and the pid
    // of a collected child can be reused.
    if (running())
        kill(pid_, number);
}

} // namespace platform::testkit
