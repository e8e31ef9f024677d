/*
 * Serves HTTP on the loopback address with one reading thread and a set of workers. The reading
 * thread polls the listening socket and the unfinished connections, feeds each connection's bytes
 * to its own parser, and queues a job once a request is complete or refused. A worker takes the
 * job, finds a handler, sends the reply and closes the connection. A descriptor thus has one owner
 * at a time: the reading thread until the job is queued, the worker after. One mutex guards the
 * queue, the stop flags and the summaries, another the routes. start() creates the threads, and
 * stop() ends the reader before the workers.
 */
#include "servers/base/LoopbackHttpServer.h"

#include "servers/base/HttpRequestParser.h"
#include "servers/base/StaticFiles.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace servers {

namespace {

using Clock = std::chrono::steady_clock;

// A status not listed still gets a valid status line, such as "HTTP/1.1 418 Status".
const char* reasonOf(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

// The reason goes into the markup as it is, so pass fixed text of the server's own. The message of
// a handler's exception goes to the log instead.
HttpReply errorReply(int status, const std::string& reason) {
    return HttpReply::html(status, "<html><head><meta charset=\"utf-8\"><title>" + std::to_string(status) +
                                       "</title></head><body><h1>" + std::to_string(status) + " " +
                                       reasonOf(status) + "</h1><p>" + reason + "</p></body></html>");
}

// Connections are non-blocking while the reading thread has them, so that none stalls the others,
// and blocking for the workers, whose sends rely on the send timeout. The other flags are kept.
void setBlocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

// Repeats until the kernel has taken all bytes, since one send may take only part. A send that
// times out or fails gives false, perhaps with part of the bytes already sent.
bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the SIGPIPE sent
        // otherwise would end the process by default.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads what the client still sends after its reply (a refused body), so that closing does not
// reset the connection before the client has read the reply. Bounded in bytes and time.
void drainAndClose(int fd) {
    ::shutdown(fd, SHUT_WR);
    // The time is for the whole drain, not for each read, so a client that trickles bytes cannot
    // extend it.
    const auto until = Clock::now() + std::chrono::seconds(2);
    std::size_t drained = 0;
    char sink[65536];
    while (drained < std::size_t{64} * 1024 * 1024 && Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        // At least 1 ms: the time may run out after the loop's test, and a negative timeout would
        // make poll wait without end.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0)
            break;
        const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
        if (n <= 0)
            break;
        drained += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

struct Route {
    std::string method;
    std::string prefix;
    LoopbackHttpServer::Handler handler;
};

struct Folder {
    std::string prefix;
    std::string folder;
};

// Carries a connection from the reading thread to a worker. The descriptor is a plain number that
// the job does not close by itself: whoever takes the job must close it.
struct Job {
    int fd = -1;
    HttpRequest request;
    // Set when the request was refused before a handler could see it.
    int failureStatus = 0;
    // Shown on the error page and added to the log line.
    std::string failureReason;
};

// State of a connection whose request is still arriving. The parser keeps a reference to the
// server's limits, which therefore must outlive it.
struct Reading {
    HttpRequestParser parser;
    // Set once at acceptance; bytes that arrive later do not move it.
    Clock::time_point deadline;
    bool continueSent = false;
    // Tells a client that left in the middle of a request from one that never sent a byte.
    std::size_t received = 0;
};

} // namespace

struct LoopbackHttpServer::Impl {
    explicit Impl(HttpServerLimits l) : limits(l) {}

    const HttpServerLimits limits;
    // Called without a lock from the reading thread and the workers, so it must bear calls from
    // several threads at once.
    Log log;

    // Separate from the queue's mutex, so that routes can be added while the server runs.
    mutable std::mutex routesMutex;
    std::map<std::pair<std::string, std::string>, Handler> exact;
    std::vector<Route> prefixes;
    std::vector<Folder> folders;

    int listenFd = -1;
    // A pipe whose read end is polled by the reading thread; a byte written to the other end wakes
    // it to stop.
    int wake[2] = {-1, -1};
    int port = 0;
    std::thread ioThread;
    std::vector<std::thread> workers;

    std::mutex mutex; // jobs, stopping, summaries
    std::condition_variable jobsChanged;
    // Signalled on stop, to cut short the pauses of delayed replies.
    std::condition_variable released;
    std::deque<Job> jobs;
    // Set first when stopping; closed follows after the reading thread has ended, because until
    // then it may still queue jobs.
    bool stopping = false;
    bool closed = false; // no more jobs will come
    std::deque<RequestSummary> recent;

    void write(const std::string& line) const {
        if (log)
            log(line);
    }

    // Waits up to the given time; false when the server stops meanwhile.
    bool pause(double seconds) {
        std::unique_lock lock(mutex);
        // wait_for returns the value of the predicate, so a full wait gives false here and the
        // function true. Wakeups without a stop go back to waiting.
        return !released.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    bool isStopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // Holds the connection until the client leaves, the server stops or the longest hold passes.
    void hold(int fd) {
        // The worker is occupied all this time: as many held connections as there are workers
        // leave none for other requests.
        const auto until = Clock::now() + std::chrono::duration<double>(limits.maxHoldSeconds);
        char sink[4096];
        while (Clock::now() < until && !isStopping()) {
            pollfd p{fd, POLLIN | POLLRDHUP, 0};
            // Waits in steps of 50 ms, because a stop does not wake this poll and is noticed only
            // between steps.
            if (::poll(&p, 1, 50) > 0) {
                if (p.revents & (POLLRDHUP | POLLHUP | POLLERR))
                    return;
                // Bytes the client still sends are read and thrown away; left unread, they would
                // make each poll return at once.
                if (::recv(fd, sink, sizeof sink, 0) <= 0)
                    return;
            }
        }
    }

    void enqueue(Job job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        // Notified after the lock is released, so that the woken worker does not have to wait for
        // it.
        jobsChanged.notify_one();
    }

    // Leaves the reply to a worker, so that the reading thread does not block on a send. The
    // descriptor must be blocking already. The request stays empty and is logged as "- -".
    void refuseNow(int fd, int status, const std::string& reason) {
        Job job;
        job.fd = fd;
        job.failureStatus = status;
        job.failureReason = reason;
        enqueue(std::move(job));
    }

    // ---- the reading thread ---------------------------------------------------------------

    void acceptAll(std::unordered_map<int, Reading>& reading) {
        // Accepts until the call fails, normally because no connection is waiting; poll reports
        // the ones that come later.
        for (;;) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            // Counts the connections being read, not those already with a worker.
            if (reading.size() >= limits.maxConnections) {
                write("connection refused: " + std::to_string(reading.size()) + " connections being read");
                setBlocking(fd, true);
                refuseNow(fd, 503, "too many connections");
                continue;
            }
            // The parser refers to the limits member, not to a copy, and keeps doing so when it is
            // moved into the map.
            Reading r{HttpRequestParser(limits),
                      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(limits.requestSeconds)),
                      false, 0};
            reading.emplace(fd, std::move(r));
        }
    }

    // Reads what the connection has; true when it leaves the reading set.
    bool readFrom(int fd, Reading& r) {
        char chunk[65536];
        // Reads until the socket is empty or the request is decided. After true the descriptor is
        // closed or belongs to a worker, so the caller must drop its entry.
        for (;;) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return false;
            // The client closed, or the read failed, before the parser had a whole request; there
            // is nothing to reply to.
            if (n <= 0) {
                if (r.received > 0)
                    write("connection closed before its request was complete");
                ::close(fd);
                return true;
            }
            r.received += static_cast<std::size_t>(n);
            switch (r.parser.feed(std::string_view(chunk, static_cast<std::size_t>(n)))) {
            case HttpRequestParser::State::NeedMore:
                if (r.parser.awaitsContinue() && !r.continueSent) {
                    // Sent once only, although the parser still asks for it while the body comes
                    // in pieces. The 25 is the length of the text: 21 for the status line and 4
                    // for the two line ends.
                    r.continueSent = true;
                    ::send(fd, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
                }
                break;
            case HttpRequestParser::State::Complete: {
                // Must come before enqueue: from then on a worker owns the descriptor and may
                // already have closed it.
                setBlocking(fd, true);
                Job job;
                job.fd = fd;
                job.request = r.parser.takeRequest();
                enqueue(std::move(job));
                return true;
            }
            case HttpRequestParser::State::Failed: {
                setBlocking(fd, true);
                Job job;
                job.fd = fd;
                job.request = r.parser.takeRequest(); // method and path when they were read
                job.failureStatus = r.parser.failureStatus();
                job.failureReason = r.parser.failureReason();
                enqueue(std::move(job));
                return true;
            }
            }
        }
    }

    // Each round rebuilds the poll list, waits, accepts, reads, and then refuses what is overdue.
    // Only this thread touches the reading map, so the map needs no lock.
    void readLoop() {
        std::unordered_map<int, Reading> reading;
        std::vector<pollfd> polled;
        for (;;) {
            polled.clear();
            // The wake pipe and the listening socket keep places 0 and 1; connections start at 2,
            // as the loop below expects.
            polled.push_back({wake[0], POLLIN, 0});
            polled.push_back({listenFd, POLLIN, 0});
            // The wait ends at the nearest deadline, but after a second at the latest.
            auto nearest = Clock::now() + std::chrono::seconds(1);
            for (auto& [fd, r] : reading) {
                polled.push_back({fd, POLLIN, 0});
                nearest = std::min(nearest, r.deadline);
            }
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(nearest - Clock::now()).count();
            // A deadline already past gives 0, an immediate return; a negative number would mean
            // no timeout at all.
            const int ready =
                ::poll(polled.data(), polled.size(), static_cast<int>(std::max<long long>(wait, 0)));
            // An interrupted poll leaves the fresh list with no events, so the round goes straight
            // on to the deadlines.
            if (ready < 0 && errno != EINTR)
                break;
            if (polled[0].revents & POLLIN)
                break; // stop
            if (polled[1].revents & POLLIN)
                acceptAll(reading);
            for (std::size_t i = 2; i < polled.size(); ++i) {
                // Errors and hangups count as events too; the read in readFrom then reports them.
                if (polled[i].revents == 0)
                    continue;
                // Looked up by descriptor, because the accepts above may have rearranged the map.
                // Connections accepted in this round are polled in the next.
                auto it = reading.find(polled[i].fd);
                if (it != reading.end() && readFrom(it->first, it->second))
                    reading.erase(it);
            }
            // Comes after the reads, so that a request completed in this round is not refused as
            // late.
            const auto now = Clock::now();
            for (auto it = reading.begin(); it != reading.end();) {
                if (it->second.deadline <= now) {
                    write("request not received within " +
                          std::to_string(static_cast<int>(limits.requestSeconds)) + " s; closed");
                    setBlocking(it->first, true);
                    refuseNow(it->first, 408, "request not received in time");
                    it = reading.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Requests still incomplete at the stop are closed without a reply.
        for (auto& [fd, r] : reading)
            ::close(fd);
    }

    // ---- the worker threads ---------------------------------------------------------------

    Handler route(const HttpRequest& request, bool& pathKnown) {
        // Tries an exact path, then the longest matching prefix, then the folders. The handler is
        // returned as a copy, so that it runs without the lock and route changes need not wait for
        // it. An empty handler means no match; pathKnown then tells 405 from 404.
        std::lock_guard lock(routesMutex);
        // HEAD is answered by the GET route, and deliver() leaves out the body.
        const std::string method = request.method == "HEAD" ? "GET" : request.method;
        pathKnown = false;
        if (auto it = exact.find({method, request.path}); it != exact.end())
            return it->second;
        const Route* best = nullptr;
        for (const Route& r : prefixes) {
            if (request.path.rfind(r.prefix, 0) != 0)
                continue;
            if (r.method == method) {
                // For "/a/b/c" the prefix "/a/b/" of 5 characters wins over "/a/" of 3, in
                // whichever order they were added.
                if (!best || r.prefix.size() > best->prefix.size())
                    best = &r;
            } else {
                pathKnown = true;
            }
        }
        if (best)
            return best->handler;
        if (method == "GET") {
            for (const Folder& f : folders) {
                if (request.path.rfind(f.prefix, 0) == 0) {
                    // Copied, because the returned handler runs after the lock is gone. With the
                    // prefix "/files/" the path "/files/a.css" leaves "a.css".
                    const std::string folder = f.folder;
                    const std::string rest = request.path.substr(f.prefix.size());
                    return [folder, rest](const HttpRequest&) { return StaticFiles::answer(folder, rest); };
                }
            }
        }
        // The map is sorted by method first, so finding a path under another method takes a walk
        // through all entries.
        for (const auto& [key, handler] : exact) {
            if (key.second == request.path)
                pathKnown = true;
        }
        return nullptr;
    }

    // Sends the reply (or holds the connection); false when the connection is no longer usable.
    bool deliver(int fd, const HttpReply& reply, bool head) {
        if (reply.sendsNothing()) {
            hold(fd);
            return false;
        }
        if (reply.delay() > 0 && !pause(reply.delay()))
            return false;
        std::string header =
            "HTTP/1.1 " + std::to_string(reply.status()) + " " + reasonOf(reply.status()) + "\r\n";
        if (!reply.contentType().empty())
            header += "Content-Type: " + reply.contentType() + "\r\n";
        // The full size even for HEAD, whose reply has the headers of a GET but no body.
        header += "Content-Length: " + std::to_string(reply.body().size()) + "\r\n";
        for (const auto& [name, value] : reply.headers())
            header.append(name).append(": ").append(value).append("\r\n");
        // A connection serves one request, and serve() closes it after the reply.
        header += "Connection: close\r\n\r\n";
        const std::string_view body = head ? std::string_view() : std::string_view(reply.body());
        if (reply.pieceSize() == 0 || body.size() <= reply.pieceSize())
            return sendAll(fd, header) && sendAll(fd, body);
        if (!sendAll(fd, header))
            return false;
        // A body of 1000 bytes in pieces of 400 goes out as 400, 400 and 200, with a pause before
        // the second and the third.
        for (std::size_t at = 0; at < body.size(); at += reply.pieceSize()) {
            if (at > 0 && !pause(reply.piecePause()))
                return false;
            if (!sendAll(fd, body.substr(at, reply.pieceSize())))
                return false;
        }
        return true;
    }

    // Answers one job and closes its connection on each path. Refused requests skip the routes but
    // are logged and summarised like the others.
    void serve(const Job& job) {
        timeval sendTimeout{};
        sendTimeout.tv_sec = static_cast<time_t>(limits.sendSeconds);
        // The fraction of a second in microseconds: 2.5 s gives 2 and 500000. The timeout applies
        // to each send, not to the whole reply.
        sendTimeout.tv_usec =
            static_cast<suseconds_t>((limits.sendSeconds - static_cast<double>(sendTimeout.tv_sec)) * 1e6);
        ::setsockopt(job.fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

        const HttpRequest& request = job.request;
        std::string reason = job.failureReason;
        HttpReply reply = HttpReply::empty();
        if (job.failureStatus != 0) {
            reply = errorReply(job.failureStatus, reason);
        } else {
            bool pathKnown = false;
            Handler handler = route(request, pathKnown);
            if (!handler) {
                reply = pathKnown ? errorReply(405, "method not allowed") : errorReply(404, "no such page");
            } else {
                // An exception that left the thread's function would terminate the process, so it
                // becomes a 500 here; its text goes to the log only.
                try {
                    reply = handler(request);
                } catch (const std::exception& e) {
                    reason = std::string("handler failed: ") + e.what();
                    reply = errorReply(500, "handler failed");
                } catch (...) {
                    reason = "handler failed";
                    reply = errorReply(500, "handler failed");
                }
            }
        }
        const bool sent = deliver(job.fd, reply, request.method == "HEAD");

        // A held connection counts as status 0 with 0 bytes. The reply's size is that of its body,
        // even for HEAD or when sending broke off. The client may have read the reply before its
        // summary is added.
        RequestSummary summary{request.method.empty() ? "-" : request.method,
                               request.path.empty() ? "-" : request.path,
                               reply.sendsNothing() ? 0 : reply.status(), request.body.size(),
                               reply.sendsNothing() ? 0 : reply.body().size()};
        std::string line =
            summary.method + " " + summary.path + " " +
            (reply.sendsNothing() ? std::string("held, no reply") : std::to_string(summary.status)) + " (" +
            std::to_string(summary.replyBytes) + " bytes)";
        if (!reason.empty())
            line += ": " + reason;
        write(line);
        {
            std::lock_guard lock(mutex);
            recent.push_back(std::move(summary));
            // Drops the oldest first; a limit of 0 keeps none.
            while (recent.size() > limits.summaryLimit)
                recent.pop_front();
        }
        // A refused body may still be on its way: read it, so that the client gets to read the
        // refusal instead of a reset connection.
        if (sent && job.failureStatus == 413)
            drainAndClose(job.fd);
        else
            ::close(job.fd);
    }

    void workLoop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                jobsChanged.wait(lock, [this] { return !jobs.empty() || closed; });
                // Woken with nothing queued means closed. Jobs still in the queue at a stop are
                // served before the worker ends.
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs outside the lock, so that other workers can take jobs meanwhile.
            serve(job);
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer(HttpServerLimits limits) : impl_(std::make_unique<Impl>(limits)) {}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The threads hold a plain pointer to the implementation, so they must have ended before it is
    // destroyed.
    stop();
}

// Does nothing but return true when already running, whatever the port. Port 0 lets the system
// choose a free one. start() and stop() take no lock against each other, so calls to them must not
// overlap.
bool LoopbackHttpServer::start(int port) {
    if (impl_->ioThread.joinable())
        return true;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        impl_->write(std::string("cannot make a socket: ") + std::strerror(errno));
        return false;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The range is tested before bind, because the 16-bit cast above would turn 65536 into 0.
    if (port < 0 || port > 65535 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, impl_->limits.listenBacklog) != 0) {
        impl_->write("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    // Reads back the address actually bound, which gives the real port when 0 was asked for.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (::pipe2(impl_->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptors must be in place before the threads start, which use them without a lock.
    impl_->listenFd = fd;
    impl_->port = ntohs(address.sin_port);
    {
        std::lock_guard lock(impl_->mutex);
        // Cleared so that the server can be started again after a stop; otherwise new workers
        // would end at once.
        impl_->stopping = false;
        impl_->closed = false;
    }
    // At least one worker, even with a limit of 0, or queued jobs would never be answered.
    for (std::size_t i = 0; i < std::max<std::size_t>(impl_->limits.workers, 1); ++i)
        impl_->workers.emplace_back([impl = impl_.get()] { impl->workLoop(); });
    impl_->ioThread = std::thread([impl = impl_.get()] { impl->readLoop(); });
    return true;
}

// Blocks until the running handlers return and the queue is empty. A handler must not call it,
// since it would wait for its own thread.
void LoopbackHttpServer::stop() {
    if (!impl_->ioThread.joinable())
        return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Ends the pauses of delayed replies, whose workers are joined below.
    impl_->released.notify_all();
    [[maybe_unused]] const ssize_t n = ::write(impl_->wake[1], "x", 1);
    impl_->ioThread.join();
    {
        std::lock_guard lock(impl_->mutex);
        // Only now can no further job arrive. Set earlier, the workers could leave while the
        // reading thread still queued one.
        impl_->closed = true;
    }
    impl_->jobsChanged.notify_all();
    for (std::thread& t : impl_->workers)
        t.join();
    impl_->workers.clear();
    ::close(impl_->listenFd);
    ::close(impl_->wake[0]);
    ::close(impl_->wake[1]);
    // The descriptors are closed only after the joins, when no thread can use their numbers any
    // more.
    impl_->listenFd = impl_->wake[0] = impl_->wake[1] = -1;
}

bool LoopbackHttpServer::running() const {
    return impl_->ioThread.joinable();
}

int LoopbackHttpServer::port() const {
    // 0 before the first successful start; after a stop it still gives the last port.
    return impl_->port;
}

std::string LoopbackHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

void LoopbackHttpServer::handle(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->routesMutex);
    // Replaces a handler already set for the same method and path; requests being handled keep
    // their copy. Register "GET" to answer HEAD as well, since routing looks HEAD up as GET.
    impl_->exact[{method, path}] = std::move(handler);
}

void LoopbackHttpServer::handlePrefix(const std::string& method, const std::string& prefix, Handler handler) {
    std::lock_guard lock(impl_->routesMutex);
    // The same method and prefix replace the earlier handler, so the longest match in route() is
    // never a tie.
    for (Route& r : impl_->prefixes) {
        if (r.method == method && r.prefix == prefix) {
            r.handler = std::move(handler);
            return;
        }
    }
    impl_->prefixes.push_back({method, prefix, std::move(handler)});
}

void LoopbackHttpServer::serveFolder(const std::string& prefix, const std::string& folder) {
    std::lock_guard lock(impl_->routesMutex);
    // Folders are tried in the order added and the first matching prefix wins, so add the longer
    // prefix before a shorter one that covers it.
    impl_->folders.push_back({prefix, folder});
}

void LoopbackHttpServer::setLog(Log log) {
    // Set it before start(): the threads read it without a lock.
    impl_->log = std::move(log);
}

const HttpServerLimits& LoopbackHttpServer::limits() const {
    return impl_->limits;
}

std::vector<RequestSummary> LoopbackHttpServer::summaries() const {
    std::lock_guard lock(impl_->mutex);
    // A copy, oldest first, that later requests do not change.
    return {impl_->recent.begin(), impl_->recent.end()};
}

} // namespace servers
