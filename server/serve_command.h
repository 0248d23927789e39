// `velkaria-server [options]`: serves the platform until SIGINT or SIGTERM.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "server/http/http_server.h"
#include "server/http/public_url.h"
#include "server/rules/hash_pool.h"
#include "server/rules/login_limiter.h"
#include "server/storage/database_choice.h"

namespace server {

struct ServeOptions {
    HttpServerOptions http;
    /// --max-connections; when not given, as many as the open-file limit
    /// allows.
    std::optional<unsigned> maxConnections;
    DatabaseChoice database;
    /// --database-connections; when not given, one per request thread and hash worker.
    std::optional<unsigned> databaseConnections;
    unsigned hashWorkers = 2;
    unsigned maxHashWaitSeconds = 3;
    LoginLimits login;
    std::vector<std::string> allowedHosts;
    bool logRequests = false;
    /// How long the request ids of reports are kept: longer than any app
    /// holds a report back, so that a resend is always recognised.
    int requestIdDays = 400;
    /// How people reach the service, when not at the address it listens on
    /// (behind a TLS proxy): --public-url.
    std::optional<PublicUrl> publicUrl;
};

/// The options from the words after the program's name; nullopt (with a
/// message on `err`) when they are wrong. `--help` prints the usage on `out`
/// and gives nullopt too, with `helpShown` set.
std::optional<ServeOptions> parseServeOptions(const std::vector<std::string>& args, std::ostream& out,
                                              std::ostream& err, bool& helpShown);

/// Opens the storage, listens, prints "listening on URL" on `out` and
/// serves until SIGINT or SIGTERM. Returns the exit status.
int serve(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace server
