// Clients that misbehave, for the overload tests and the benchmark:
// connections that never send a byte, and connections that send a request
// one byte at a time and never finish it. Each is bound to a loopback
// address of its own (127.0.0.2 and up), so that the well-behaved client at
// 127.0.0.1 is never the one a per-address limit counts. One thread keeps
// them all open: a connection the service drops is opened again, as an
// attacker would.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace server::testing {

struct HostilePlan {
    int idle = 0;       ///< connections that send nothing
    int slow = 0;       ///< connections that send one byte per `byteInterval`
    int addresses = 1;  ///< spread over 127.0.0.2 .. 127.0.0.(1 + addresses)
    std::chrono::milliseconds byteInterval{1000};
};

class HostileClients {
public:
    /// Opens the connections to 127.0.0.1:`port` and keeps them open until
    /// destroyed.
    HostileClients(std::uint16_t port, HostilePlan plan);
    ~HostileClients();
    HostileClients(const HostileClients&) = delete;
    HostileClients& operator=(const HostileClients&) = delete;

    /// Connections the service closed or refused (each was opened again).
    long dropped() const { return dropped_.load(); }
    /// True once every planned connection has been opened at least once.
    bool allOpened() const { return opened_.load() >= plan_.idle + plan_.slow; }

private:
    void run();

    std::uint16_t port_;
    HostilePlan plan_;
    std::atomic<bool> stop_{false};
    std::atomic<long> dropped_{0};
    std::atomic<long> opened_{0};
    std::thread thread_;
};

/// A TCP connection from `source` (an IPv4 address in dotted form) to
/// 127.0.0.1:`port`; -1 when it cannot be made. Blocking.
int connectFrom(const char* source, std::uint16_t port);

/// True when the peer closes or resets `fd` within `wait` without sending
/// anything: a refusal. False when the connection stays open that long.
bool closedByPeer(int fd, std::chrono::milliseconds wait);

/// What came back for bytes sent as they are on a connection of their own.
struct RawReply {
    std::string bytes;   ///< everything the service sent
    bool closed = false; ///< it closed the connection within the wait
    /// The status of the first response; 0 when none came.
    int status() const;
    /// How many responses came (status lines at the start of the bytes or
    /// after a body).
    int responses() const;
};

/// Sends `request` from 127.0.0.1 to `port` at once, then reads until the
/// service closes the connection or `wait` passes without a byte.
RawReply sendRaw(std::uint16_t port, const std::string& request, std::chrono::milliseconds wait);

}  // namespace server::testing
