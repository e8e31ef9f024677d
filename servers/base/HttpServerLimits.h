#pragma once
// What the loopback server accepts from a client and how long it waits for it. Every request is
// outside input: these bound the memory and the time one client can take from the others.

#include <cstddef>

namespace servers {

struct HttpServerLimits {
    // Request line and headers together; beyond: 431.
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxHeaders = 100;
    // The body as sent; beyond: 413 (said at once when Content-Length announces it).
    std::size_t maxBodyBytes = 1024 * 1024;
    // A gzip or deflate body once inflated (the SDK's own decoder takes no more); beyond: 413.
    std::size_t maxInflatedBytes = 8 * 1024 * 1024;
    // From the connection's acceptance to its last request byte; then 408 and the connection is
    // closed. A client that sends its head a line at a time cannot hold the server past it.
    double requestSeconds = 10;
    // One send of the reply may wait this long for the client to read.
    double sendSeconds = 30;
    // A reply that sends nothing keeps its connection at most this long.
    double maxHoldSeconds = 120;
    // Connections waiting in the kernel before they are accepted.
    int listenBacklog = 128;
    // Connections being read at once; more are answered 503 at once.
    std::size_t maxConnections = 256;
    // Threads that run handlers and send replies.
    std::size_t workers = 16;
    // Request summaries kept for inspection.
    std::size_t summaryLimit = 256;
};

} // namespace servers
