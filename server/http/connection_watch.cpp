/*
 * Keeps an entry for each open connection and a count for each address, changed together under one
 * mutex so that the two agree. An entry has a deadline while a request is awaited and none while
 * it is answered; shutDownOverdue() acts on the deadlines, and closed() alone removes entries.
 */
#include "server/http/connection_watch.h"

#include <sys/socket.h>

namespace server {

bool ConnectionWatch::admits(const std::string& address) const {
    std::lock_guard lock(mutex_);
    if (connections_.size() >= limits_.connections) return false;
    auto found = perAddress_.find(address);
    return found == perAddress_.end() || found->second < limits_.connectionsPerAddress;
}

void ConnectionWatch::opened(const void* key, int fd, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // A key already present changes nothing: counting it again would leave the address one too
    // high after its single closed().
    if (!connections_.emplace(key, Entry{fd, address, now + limits_.requestDeadline}).second) return;
    ++perAddress_[address];
}

void ConnectionWatch::requestArrived(const void* key) {
    std::lock_guard lock(mutex_);
    auto found = connections_.find(key);
    if (found != connections_.end()) found->second.deadline.reset();
}

void ConnectionWatch::replied(const void* key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto found = connections_.find(key);
    if (found != connections_.end()) found->second.deadline = now + limits_.requestDeadline;
}

void ConnectionWatch::closed(const void* key) {
    std::lock_guard lock(mutex_);
    auto found = connections_.find(key);
    if (found == connections_.end()) return;
    auto count = perAddress_.find(found->second.address);
    // An address with no connection left is dropped, so the map does not keep every client that
    // ever connected.
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    connections_.erase(found);
}

std::size_t ConnectionWatch::shutDownOverdue(Clock::time_point now) {
    // Under the lock: libmicrohttpd reports a connection closed before it
    // closes its descriptor, so every descriptor here is still that
    // connection's own.
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (auto& [key, entry] : connections_) {
        if (!entry.deadline || *entry.deadline > now) continue;
        ::shutdown(entry.fd, SHUT_RDWR);
        // The entry stays until closed(); without its deadline, the next sweep does not shut down
        // and count the same connection again.
        entry.deadline.reset();
        ++count;
    }
    return count;
}

std::size_t ConnectionWatch::open() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

}  // namespace server
