// velkaria-server in a child process on an ephemeral loopback port, for the
// tests that need the real executable: its signals, its command line, its
// log.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server::testing {

class ServerProcess {
public:
    /// Starts the server on `data` with `arguments` added to its command
    /// line and waits until it says where it listens.
    explicit ServerProcess(const std::filesystem::path& data, const std::vector<std::string>& arguments = {});
    /// The same on the database that `database` names (--data DIR or
    /// --database CONNINFO), with a hard limit of `openFiles` descriptors
    /// when given. The child inherits no descriptor but its standard ones,
    /// as a service started by its manager.
    ServerProcess(const std::vector<std::string>& database, const std::vector<std::string>& arguments,
                  std::optional<unsigned> openFiles = std::nullopt);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// "http://127.0.0.1:PORT/"; empty when it did not start.
    const std::string& url() const { return url_; }
    /// PORT; 0 when it did not start.
    std::uint16_t port() const;

    /// Sends `signal` and waits for the process to end.
    void kill(int signal);

    /// Stops the server with SIGTERM and gives what it wrote on standard
    /// error.
    std::string stopAndReadErrors();
    /// What it has written on standard error until now.
    std::string errorsSoFar();

    pid_t pid() const { return pid_; }
    /// Once it has ended: its exit status, or -1 when a signal ended it.
    int exitStatus() const { return exitStatus_; }

private:
    /// Reads standard error as it comes, so that a server that logs much
    /// never waits on a full pipe.
    void collectErrors(int fd);

    pid_t pid_ = -1;
    int exitStatus_ = -1;
    FILE* out_ = nullptr;
    std::string url_;
    std::mutex errorsMutex_;
    std::string errors_;
    std::thread errorReader_;
};

}  // namespace server::testing
