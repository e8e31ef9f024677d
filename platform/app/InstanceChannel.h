#pragma once
// One running instance per data folder, and URLs handed to it by later starts.
//
// The first start takes the lock file "instance.lock" in the data folder (flock, held while it
// runs, so a crashed instance leaves nothing that blocks a new one) and listens on the Unix socket
// "instance.sock" beside it (mode 0600; the folder is kept at 0700). A later start finds the lock
// held, connects, writes one URL line ("URL\n"), closes its side and waits for the answer "ok\n" or
// "refused\n". Both sides check that the peer runs as the same user.
//
// What arrives on the socket is outside input: a message is accepted only when it is exactly one
// line of at most maxUrlLength printable ASCII bytes (no spaces or controls) that parses as a URL
// with a scheme and does not start with "-". Anything else is refused with a log line naming the
// reason; its bytes are never logged. At most maxConnections are read at once; a connection that
// has not finished after connectionTimeout seconds is dropped.
//
// Main thread only (the listening side); handOver may run anywhere.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class InstanceChannel {
public:
    static constexpr const char* socketName = "instance.sock";
    static constexpr const char* lockName = "instance.lock";
    static constexpr std::size_t maxUrlLength = 64 * 1024;
    static constexpr std::size_t maxConnections = 8;
    static constexpr unsigned connectionTimeout = 5;

    enum class Role {
        First,      // this start holds the lock and listens
        Second,     // another instance runs on the same data folder
        Unavailable // no lock or socket could be had (logged); the program runs on without one
    };
    using Receiver = std::function<void(const std::string& url)>;

    explicit InstanceChannel(std::string folder);
    // Stops listening; the first instance removes its socket file.
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Creates the folder (0700) when missing, takes the lock and listens, or finds the running one.
    Role claim();
    Role role() const;

    // Where accepted URLs go (on the main thread).
    void setReceiver(Receiver receiver);
    // Watches the socket from GLib's default main context.
    void attachToMainLoop();
    // Accepts and reads whatever is ready now without blocking, delivering each finished message.
    void poll();
    // Connections being read now.
    std::size_t openConnections() const;

    // A later start's side: sends the URL to the instance running on `folder` and waits (at most
    // connectionTimeout seconds) for its answer. True when it was accepted; otherwise *error says why.
    static bool handOver(const std::string& folder, const std::string& url, std::string* error = nullptr);

    // The URL a message carries, or nothing with the reason in *reason.
    static std::optional<std::string> readMessage(std::string_view message, std::string* reason = nullptr);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
