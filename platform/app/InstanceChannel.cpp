/*
 * Lets one process per data folder be the first and take URLs from later starts over a Unix
 * socket. A lock file decides the role in claim, and only the holder of the lock replaces the
 * socket file and listens. A sender writes one line and closes its writing side; the receiver
 * checks the line, answers and then calls the receiver function. Connections are served by
 * State::poll, either called directly or driven by GLib watches after attachToMainLoop. Their
 * descriptors and GLib sources belong to State, which releases them in drop or in its destructor.
 */
#include "platform/app/InstanceChannel.h"

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Url.h"

#include <glib-unix.h>
#include <glib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// handOver compares the whole answer with these texts, so both sides must use them unchanged.
constexpr std::string_view accepted = "ok\n";
constexpr std::string_view refused = "refused\n";

void say(const std::string& line) {
    log::write("application: " + line);
}

bool socketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path as long as the array is refused too, because the terminating zero needs a place: with
    // the 108 bytes Linux has, 107 characters is the longest path.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The kernel fills in the peer's user id for a Unix socket, so the other side cannot state a
// different one.
bool peerIsUs(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

// Keeps the folder private: ours and 0700. False when it is somebody else's.
bool keepPrivate(const std::string& folder) {
    if (!DataFolder::ensure(folder))
        return false;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || info.st_uid != getuid()) {
        say("the data folder " + folder + " does not belong to this user");
        return false;
    }
    // Mask 077 picks out the group and other bits: mode 0755 gives 055 and is tightened, 0700
    // gives 0 and is left alone.
    if ((info.st_mode & 077) != 0) {
        say("the data folder " + folder + " was open to others; it is made private (0700)");
        if (chmod(folder.c_str(), 0700) != 0)
            return false;
    }
    return true;
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has gone
// into an error instead of a SIGPIPE that would end the process. On an error the rest is dropped
// and the caller is not told.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

struct InstanceChannel::State {
    // One start that is handing over a URL. `bytes` gathers the message across several reads, and
    // a watch or timer of 0 means there is no GLib source to remove.
    struct Connection {
        State* owner = nullptr;
        int fd = -1;
        std::string bytes;
        Clock::time_point opened;
        guint watch = 0;
        guint timer = 0;
    };

    std::string folder;
    std::string socketPath;
    Role role = Role::Unavailable;
    int lockFd = -1;
    int listenFd = -1;
    guint listenWatch = 0;
    bool attached = false;
    Receiver receiver;
    std::vector<std::unique_ptr<Connection>> connections;

    ~State() {
        for (auto& c : connections)
            drop(*c);
        if (listenWatch != 0)
            g_source_remove(listenWatch);
        if (listenFd >= 0) {
            close(listenFd);
            // The socket file is removed while the lock is still held. In the other order, a new
            // instance could take the lock and bind its own socket, and this would delete it.
            unlink(socketPath.c_str());
        }
        if (lockFd >= 0)
            close(lockFd); // releases the lock
    }

    // Can be called again on the same connection, since each field is reset once its resource is
    // released. An fd of -1 marks a connection as finished.
    static void drop(Connection& c) {
        if (c.watch != 0)
            g_source_remove(c.watch);
        if (c.timer != 0)
            g_source_remove(c.timer);
        c.watch = c.timer = 0;
        if (c.fd >= 0)
            close(c.fd);
        c.fd = -1;
    }

    void finish(Connection& c, bool ok) {
        writeAll(c.fd, ok ? accepted : refused);
        drop(c);
    }

    // Takes what is waiting until accept4 fails, which on this non-blocking socket is also how an
    // empty queue shows.
    void acceptAll() {
        for (;;) {
            const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            if (!peerIsUs(fd)) {
                say("a connection from another user was refused");
                close(fd);
                continue;
            }
            if (connections.size() >= maxConnections) {
                say("too many starts are handing over URLs at once; one was refused");
                writeAll(fd, refused);
                close(fd);
                continue;
            }
            auto c = std::make_unique<Connection>();
            c->owner = this;
            c->fd = fd;
            c->opened = Clock::now();
            // Without the main loop there are no sources, and the age check in poll() takes the
            // timer's part.
            if (attached) {
                c->watch = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                         onReadable, this);
                c->timer = g_timeout_add_seconds(connectionTimeout, onTimeout, c.get());
            }
            connections.push_back(std::move(c));
        }
    }

    // Reads what is there; true when the connection is done with.
    bool read(Connection& c) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.bytes.append(buffer, static_cast<std::size_t>(n));
                // The extra 1 is for the line end, so a URL of exactly maxUrlLength bytes still
                // fits. Checking during the read keeps a sender that never stops from filling the
                // memory.
                if (c.bytes.size() > maxUrlLength + 1) {
                    say("a URL handed over by another start was refused: longer than " +
                        std::to_string(maxUrlLength) + " bytes");
                    finish(c, false);
                    return true;
                }
                continue;
            }
            // Nothing more to read for now: the bytes so far stay in the connection, and the next
            // poll continues from there.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return false;
            if (n < 0) {
                drop(c);
                return true;
            }
            // End of the message.
            std::string reason;
            auto url = readMessage(c.bytes, &reason);
            if (!url) {
                say("a URL handed over by another start was refused: " + reason);
                finish(c, false);
                return true;
            }
            // The answer goes out and the connection is closed before the receiver runs, so the
            // sender does not wait for the URL to be handled. "ok" therefore says that the URL was
            // well formed, not that the delegate took it.
            finish(c, true);
            if (receiver)
                receiver(*url);
            return true;
        }
    }

    void poll() {
        if (listenFd < 0)
            return;
        acceptAll();
        // The receiver may run a nested main loop: work on the connections this turn found.
        std::vector<std::unique_ptr<Connection>> current;
        // The list is emptied before any receiver can run. A nested poll then works on its own new
        // connections and cannot change the vector being walked here.
        current.swap(connections);
        std::vector<std::unique_ptr<Connection>> kept;
        for (auto& c : current) {
            if (read(*c))
                continue;
            // Only reached while the message is incomplete; a message that has ended is handled by
            // read() however old the connection is.
            if (Clock::now() - c->opened > std::chrono::seconds(connectionTimeout)) {
                say("a start that was handing over a URL did not finish; it was dropped");
                drop(*c);
                continue;
            }
            kept.push_back(std::move(c));
        }
        // Connections accepted by a nested loop in the meantime are in `connections` and must be
        // carried over, or the assignment below would destroy them.
        for (auto& c : connections)
            kept.push_back(std::move(c));
        connections = std::move(kept);
    }

    static gboolean onReadable(gint, GIOCondition, gpointer data) {
        static_cast<State*>(data)->poll();
        return G_SOURCE_CONTINUE; // a finished connection's watch is removed by drop()
    }

    static gboolean onTimeout(gpointer data) {
        auto* c = static_cast<Connection*>(data);
        State* self = c->owner;
        c->timer = 0; // this source ends by returning REMOVE
        say("a start that was handing over a URL did not finish; it was dropped");
        drop(*c);
        // This destroys the connection, so `self` was fetched earlier and `c` is not used again.
        // If poll() is holding the connection in its own list, nothing is erased here; its next
        // read fails on descriptor -1 and poll() discards it.
        std::erase_if(self->connections, [](const auto& open) { return open->fd < 0; });
        return G_SOURCE_REMOVE;
    }
};

InstanceChannel::InstanceChannel(std::string folder) : state_(std::make_shared<State>()) {
    state_->folder = std::move(folder);
    state_->socketPath = FileSystem::join(state_->folder, socketName);
}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Role InstanceChannel::role() const {
    return state_->role;
}

// Calling it again as First changes nothing; in the other roles it makes a new attempt. The role
// stays Unavailable until a step proves otherwise, so the early returns need not set it.
InstanceChannel::Role InstanceChannel::claim() {
    State& s = *state_;
    if (s.role == Role::First)
        return s.role;
    s.role = Role::Unavailable;
    if (!keepPrivate(s.folder))
        return s.role;
    sockaddr_un address{};
    if (!socketAddress(s.socketPath, address)) {
        say("the data folder's path is too long for its instance socket; other starts cannot reach this one");
        return s.role;
    }
    const std::string lockPath = FileSystem::join(s.folder, lockName);
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise go on
    // holding the lock after this process ends. O_NOFOLLOW makes the open fail if the lock's name
    // is a symbolic link.
    const int lockFd = open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        say("cannot open " + lockPath + ": " + std::strerror(errno));
        return s.role;
    }
    // The kernel drops this lock when its holder ends, even by a crash, so a leftover lock file
    // does not block the next start.
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        if (errno != EWOULDBLOCK)
            return s.role;
        s.role = Role::Second;
        return s.role;
    }
    // A socket file left by an instance that crashed is stale: the lock says nobody listens.
    unlink(s.socketPath.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        close(lockFd);
        return s.role;
    }
    // bind creates the socket file itself, and mask 0177 leaves 0600 of 0777 from the first
    // moment. The mask applies to the whole process, so it is put back at once.
    const mode_t previous = umask(0177);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || chmod(s.socketPath.c_str(), 0600) != 0 || listen(fd, 16) != 0) {
        say("cannot listen on " + s.socketPath + ": " + std::strerror(errno));
        close(fd);
        close(lockFd);
        return s.role;
    }
    // Stored only after everything worked: the destructor unlinks the socket path whenever
    // listenFd is set.
    s.lockFd = lockFd;
    s.listenFd = fd;
    s.role = Role::First;
    return s.role;
}

void InstanceChannel::setReceiver(Receiver receiver) {
    state_->receiver = std::move(receiver);
}

// Does nothing before a successful claim or when called twice. The watch keeps a plain pointer to
// the state, whose destructor removes it.
void InstanceChannel::attachToMainLoop() {
    State& s = *state_;
    if (s.attached || s.listenFd < 0)
        return;
    s.attached = true;
    s.listenWatch = g_unix_fd_add(s.listenFd, G_IO_IN, State::onReadable, &s);
}

void InstanceChannel::poll() {
    state_->poll();
}

std::size_t InstanceChannel::openConnections() const {
    return state_->connections.size();
}

std::optional<std::string> InstanceChannel::readMessage(std::string_view message, std::string* reason) {
    auto refuse = [reason](const char* why) -> std::optional<std::string> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (message.empty())
        return refuse("empty");
    if (message.back() != '\n')
        return refuse("not one line (no line end)");
    message.remove_suffix(1);
    if (message.empty())
        return refuse("an empty line");
    if (message.size() > maxUrlLength)
        return refuse("longer than the limit");
    for (unsigned char c : message) {
        if (c == '\n')
            return refuse("more than one line");
        // Leaves the visible ASCII characters 0x21 to 0x7e; other characters must arrive
        // percent-encoded.
        if (c <= 0x20 || c >= 0x7f)
            return refuse("a byte that a URL cannot hold (space, control or non-ASCII)");
    }
    if (message.front() == '-')
        return refuse("it reads as an option");
    auto url = Url::parse(message);
    if (!url || url->scheme().empty())
        return refuse("not a URL with a scheme");
    return std::string(message);
}

bool InstanceChannel::handOver(const std::string& folder, const std::string& url, std::string* error) {
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    std::string reason;
    if (!readMessage(url + "\n", &reason))
        return fail("the URL cannot be handed over: " + reason);
    sockaddr_un address{};
    if (!socketAddress(FileSystem::join(folder, socketName), address))
        return fail("the data folder's path is too long for its instance socket");
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(std::string("no socket: ") + std::strerror(errno));
    // The running instance may hold the lock and not listen yet: try for a little while.
    bool connected = false;
    // At most 40 attempts with a 50 ms pause after each failure, about 2 seconds in all.
    for (int attempt = 0; attempt < 40 && !connected; ++attempt) {
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // These errors can pass while the other instance is still starting, such as a socket file
        // not yet made or not yet listened on. Others end the attempts at once.
        if (!connected && errno != ENOENT && errno != ECONNREFUSED && errno != EAGAIN)
            break;
        if (!connected)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!connected) {
        const std::string why = std::strerror(errno);
        close(fd);
        return fail("the running instance cannot be reached: " + why);
    }
    if (!peerIsUs(fd)) {
        close(fd);
        return fail("the instance socket belongs to another user");
    }
    writeAll(fd, url + "\n");
    // Closing the writing side is what ends the message: the receiver judges it only when recv
    // returns 0, and would otherwise wait until its timeout. The reading side stays open for the
    // answer.
    shutdown(fd, SHUT_WR);
    std::string answer;
    const auto deadline = Clock::now() + std::chrono::seconds(connectionTimeout);
    // The answers are 3 and 8 bytes long, so 16 is room enough. The loop normally ends when the
    // other side closes, and the deadline covers all the reads together, not each one.
    while (answer.size() < 16) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[16];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (answer == accepted)
        return true;
    if (answer == refused)
        return fail("the running instance refused the URL");
    return fail("the running instance did not answer");
}

} // namespace platform
