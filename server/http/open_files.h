// The open-file limit the service runs with, and the connections that fit
// in it. Every connection is a file descriptor, and the soft limit (often
// 1024) is far below what a school's pupils and a few misbehaving clients
// can hold open at once, while the hard limit is usually much higher. What
// the service keeps open beside its connections is reserved first.
#pragma once

#include <cstddef>

namespace server {

/// Fewer connections than this cannot serve a class: the service refuses
/// to start.
constexpr unsigned fewestConnections = 16;
/// Fewer than this, and it warns: one school behind one address may hold
/// as many (the default per-address limit).
constexpr unsigned comfortableConnections = 256;

/// Raises the soft limit on open files to the hard limit; returns the
/// limit in force afterwards.
std::size_t raiseOpenFileLimit();

/// Descriptors kept beside the connections: standard input, output and
/// error, the listening socket, the library's own wake-up pipe and room for
/// a few opened for a moment (a name's lookup, a file read at start); each
/// request thread's epoll descriptor and wake-up event; and what the
/// database keeps (`databaseDescriptors`).
std::size_t reservedDescriptors(unsigned requestThreads, std::size_t databaseDescriptors);

/// Connections that fit in `openFiles` descriptors when `reserved` of them
/// go to everything else, at most `atMost`; 0 when none do.
unsigned connectionsWithin(std::size_t openFiles, std::size_t reserved, unsigned atMost = 16384);

struct ConnectionRoom {
    std::size_t openFiles = 0;  ///< the limit, once raised
    std::size_t reserved = 0;   ///< what goes to everything but the connections
    unsigned connections = 0;   ///< what fits beside it
};

/// Raises the open-file limit and gives the room for connections of a
/// service with so many request threads and database descriptors.
ConnectionRoom roomForConnections(unsigned requestThreads, std::size_t databaseDescriptors);

}  // namespace server
