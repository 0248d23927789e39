/*
 * Works out how many connections the process can hold: raises its soft descriptor limit, sets
 * aside what everything else needs and caps the remainder.
 */
#include "server/http/open_files.h"

#include <sys/resource.h>

#include <algorithm>

namespace server {

std::size_t raiseOpenFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        // If raising fails, `files` keeps the old limit, which is still the one in force.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    return files.rlim_cur == RLIM_INFINITY ? static_cast<std::size_t>(1) << 20 : static_cast<std::size_t>(files.rlim_cur);
}

std::size_t reservedDescriptors(unsigned requestThreads, std::size_t databaseDescriptors) {
    // Measured at rest: 3 standard, 1 listening socket, 1 pipe, and 2 per
    // request thread; the rest is room for what is opened for a moment.
    constexpr std::size_t fixed = 16;
    // With 4 threads and 10 database descriptors, 16 + 8 + 10 = 34; a limit of 1024 then leaves
    // 990 connections.
    return fixed + 2 * std::size_t{requestThreads} + databaseDescriptors;
}

unsigned connectionsWithin(std::size_t openFiles, std::size_t reserved, unsigned atMost) {
    // Both counts are unsigned, so without this a larger reserve would wrap round to a huge
    // number.
    if (openFiles <= reserved) return 0;
    return static_cast<unsigned>(std::min<std::size_t>(openFiles - reserved, atMost));
}

ConnectionRoom roomForConnections(unsigned requestThreads, std::size_t databaseDescriptors) {
    ConnectionRoom room;
    room.openFiles = raiseOpenFileLimit();
    room.reserved = reservedDescriptors(requestThreads, databaseDescriptors);
    room.connections = connectionsWithin(room.openFiles, room.reserved);
    return room;
}

}  // namespace server
