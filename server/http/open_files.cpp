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
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    return files.rlim_cur == RLIM_INFINITY ? static_cast<std::size_t>(1) << 20 : static_cast<std::size_t>(files.rlim_cur);
}

unsigned connectionsWithin(std::size_t openFiles, std::size_t reserved, unsigned atMost) {
    if (openFiles <= reserved) return 1;
    return static_cast<unsigned>(std::clamp<std::size_t>(openFiles - reserved, 1, atMost));
}

unsigned raiseLimitForConnections(unsigned requestThreads, unsigned databaseConnections) {
    // Each database connection holds its file, the log and the shared
    // memory; each thread an epoll descriptor and a wake-up pipe.
    std::size_t reserved = 64 + 3 * std::size_t{databaseConnections} + 4 * std::size_t{requestThreads};
    return connectionsWithin(raiseOpenFileLimit(), reserved);
}

}  // namespace server
