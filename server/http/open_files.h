// The open-file limit the service runs with. Every connection is a file
// descriptor, and the soft limit (often 1024) is far below what a school's
// pupils and a few misbehaving clients can hold open at once, while the
// hard limit is usually much higher.
#pragma once

#include <cstddef>

namespace server {

/// Raises the soft limit on open files to the hard limit; returns the
/// limit in force afterwards.
std::size_t raiseOpenFileLimit();

/// Connections that fit in `openFiles` descriptors when `reserved` of them
/// go to everything else (the database's files, epoll, pipes), at most
/// `atMost`; at least 1.
unsigned connectionsWithin(std::size_t openFiles, std::size_t reserved, unsigned atMost = 16384);

/// Raises the open-file limit and gives the connections that fit in it for
/// a service with so many request threads and database connections.
unsigned raiseLimitForConnections(unsigned requestThreads, unsigned databaseConnections);

}  // namespace server
