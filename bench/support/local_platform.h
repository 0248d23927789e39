// The platform service in the benchmark's own process, put together as
// velkaria-server puts it together (request threads, the hash pool, the
// login limiter, connection limits sized from the open-file limit), on an
// ephemeral loopback port and a temporary folder on disk or a PostgreSQL
// database, with pupils who each have a session; further instances may
// join it on the same PostgreSQL database. And a client for one thread of
// load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/http/http_server.h"
#include "server/service_parts.h"

namespace bench {

class LocalPlatform {
public:
    struct Settings {
        /// Where its temporary folder goes: a disk, or tmpfs.
        std::filesystem::path parent = std::filesystem::temp_directory_path();
        /// A PostgreSQL connection string instead of the folder.
        std::string postgres = {};
        /// A pooler in transaction mode in front of that database, which the
        /// service's connections go through (--database-pooler); "" for none.
        std::string pooler = {};
        /// Another instance on the same PostgreSQL database, whose pupils and
        /// sessions this one serves; it adds none of its own.
        const LocalPlatform* join = nullptr;
        /// The start of its pupils' names, so that platforms sharing a
        /// database keep their pupils apart.
        std::string userPrefix = "aluno.b";
        server::sqlite::WriteGrouping grouping{};
        server::HashLimits hashing = server::HashLimits::minimal();
        unsigned threads = 8;
        unsigned hashWorkers = 2;
        server::LoginLimits login = {};
        int pupils = 16;
    };

    explicit LocalPlatform(Settings settings);
    /// Stops the service and removes its folder.
    ~LocalPlatform();
    LocalPlatform(const LocalPlatform&) = delete;
    LocalPlatform& operator=(const LocalPlatform&) = delete;

    std::uint16_t port() const { return http_->port(); }
    /// "http://127.0.0.1:PORT/" and `script`.
    std::string url(const std::string& script) const;
    server::Storage& storage() { return parts_->storage; }

    int pupils() const { return static_cast<int>(users_.size()); }
    const std::string& user(int pupil) const { return users_[static_cast<std::size_t>(pupil)]; }
    /// A report of one right answer by `pupil`, as the app sends it.
    std::string reportBody(int pupil) const;
    /// A login of `pupil` with the right password.
    std::string loginBody(int pupil) const;
    /// A login of `user` (any name) with a wrong password.
    static std::string wrongLoginBody(const std::string& user);

private:
    void addPupils(const Settings& settings);

    std::filesystem::path folder_;  ///< empty on PostgreSQL
    std::string postgres_;          ///< empty on SQLite
    std::string pooler_;
    std::unique_ptr<server::ServiceParts> parts_;
    std::unique_ptr<server::HttpServer> http_;
    std::vector<std::string> users_;
    std::vector<std::string> tokens_;
};

/// A blocking client on libcurl's easy interface for one thread; it keeps
/// its connection alive between requests.
class Client {
public:
    struct Reply {
        long status = 0;  ///< 0 when the transfer failed or timed out
        std::string body;
    };

    explicit Client(long timeoutSeconds = 30);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// Sends from this local address ("127.0.0.2") from now on.
    void sendFrom(std::string address) { source_ = std::move(address); }

    /// A form-encoded POST of `body`.
    Reply post(const std::string& url, const std::string& body);

private:
    void* easy_;
    void* headers_;
    long timeoutSeconds_;
    std::string source_;
};

}  // namespace bench
