// The connections the HTTP layer has open: how many in all and from each
// client address, and by when each must have delivered its whole request
// (headers and body). libmicrohttpd only closes a connection that stays
// silent, so a client that trickles one byte a second would hold its
// connection for ever; the watch shuts down such a connection once its
// deadline passes. It knows sockets only by their descriptors, and
// connections by an opaque key.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t connections = 1024;         ///< open at once, from all addresses
        std::size_t connectionsPerAddress = 256;  ///< open at once from one address
        Clock::duration requestDeadline = std::chrono::seconds(10);
    };

    explicit ConnectionWatch(Limits limits) : limits_(limits) {}

    /// True when a new connection from `address` stays within the limits.
    bool admits(const std::string& address) const;

    /// A connection opened: it has until the deadline to deliver a request.
    void opened(const void* key, int fd, const std::string& address, Clock::time_point now);
    /// Its request arrived whole: no deadline while the service answers.
    void requestArrived(const void* key);
    /// Its reply went out: the deadline runs again for the next request.
    void replied(const void* key, Clock::time_point now);
    /// It closed; its descriptor may be reused from now on.
    void closed(const void* key);

    /// Shuts down (both ways) every connection past its deadline, so that
    /// libmicrohttpd sees it end and closes it. Returns how many.
    std::size_t shutDownOverdue(Clock::time_point now);

    std::size_t open() const;

private:
    struct Entry {
        int fd;
        std::string address;
        std::optional<Clock::time_point> deadline;
    };

    Limits limits_;
    mutable std::mutex mutex_;
    std::unordered_map<const void*, Entry> connections_;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace server
