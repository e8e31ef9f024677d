#pragma once
// A plain HTTP client for the server tests: it sends exactly the bytes it is given on a fresh
// loopback connection, or writes them slowly, and reads the reply until the server closes. Every
// wait is bounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace servertest {

struct RawReply {
    int status = 0;
    std::string head; // status line and headers
    std::string body;

    std::string header(std::string_view name) const {
        std::string lowerHead;
        for (char c : head)
            lowerHead += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string key = "\r\n";
        for (char c : name)
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        key += ":";
        const std::size_t at = lowerHead.find(key);
        if (at == std::string::npos)
            return {};
        std::size_t start = at + key.size();
        while (start < head.size() && head[start] == ' ')
            ++start;
        return head.substr(start, head.find("\r\n", start) - start);
    }
};

class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Whether the server has closed (or answered) within the time.
    bool readableWithin(double seconds) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(seconds * 1000)) > 0;
    }

    // Reads until the server closes or the time runs out; nothing when no status line came.
    std::optional<RawReply> read(double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string all;
        char chunk[65536];
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  until - std::chrono::steady_clock::now())
                                  .count();
            if (::poll(&p, 1, static_cast<int>(left > 0 ? left : 1)) <= 0)
                break;
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            all.append(chunk, static_cast<std::size_t>(n));
        }
        // A "100 Continue" before the reply is skipped.
        while (all.rfind("HTTP/1.1 100", 0) == 0 && all.find("\r\n\r\n") != std::string::npos)
            all.erase(0, all.find("\r\n\r\n") + 4);
        const std::size_t end = all.find("\r\n\r\n");
        if (all.rfind("HTTP/1.", 0) != 0 || end == std::string::npos)
            return std::nullopt;
        RawReply reply;
        reply.head = all.substr(0, end);
        reply.body = all.substr(end + 4);
        reply.status = std::atoi(all.c_str() + 9);
        return reply;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// One request with the given method, target, headers (each "Name: value\r\n") and body.
inline std::optional<RawReply> request(int port, const std::string& method, const std::string& target,
                                       const std::string& body = {}, const std::string& headers = {}) {
    RawConnection c(port);
    if (!c.connected())
        return std::nullopt;
    std::string bytes = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
    if (method != "GET" && method != "HEAD")
        bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    bytes += "\r\n" + body;
    if (!c.send(bytes))
        return std::nullopt;
    return c.read();
}

inline std::optional<RawReply> post(int port, const std::string& target, const std::string& body,
                                    const std::string& contentType = "text/html") {
    return request(port, "POST", target, body, "Content-Type: " + contentType + "\r\n");
}

inline std::optional<RawReply> get(int port, const std::string& target) {
    return request(port, "GET", target);
}

} // namespace servertest
